/*
 * Produces a test's verdict and writes results as compact JSON. run_test looks up the dataset,
 * runs the strategy once, and passes the result text to check_result. check_result diffs it
 * against the expectation and feeds the property checks in the same walk. If the test has a fuzz
 * spec, its runs follow; the id is set next and judge comes last.
 */
#include "strategy_ci/test_run.hpp"

#include <algorithm>
#include <utility>

#include "json/writer.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/runner.hpp"

namespace velmor::strategy_ci {
namespace {

// Indexed by the DiffKind value (Mismatch 0, Missing 1, Extra 2), so this order must follow the
// enum.
constexpr std::string_view KIND_TEXT[] = {"mismatch", "missing", "extra"};

}  // namespace

void DiffEntry::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("field"), field);
  // Expected is left out for an Extra entry and actual for a Missing one, since those sides have
  // no value.
  if (expected) json::write_number(o.key("expected"), *expected);
  if (actual) json::write_number(o.key("actual"), *actual);
  json::write_bool(o.key("within_tolerance"), within_tolerance);
  json::write_string(o.key("kind"), KIND_TEXT[static_cast<std::size_t>(kind)]);
  o.close();
}

void write_property_result(std::string& out, const PropertyResult& r) {
  json::ObjectWriter o(out);
  r.property.write_json(o.key("property"));
  json::write_bool(o.key("passed"), r.passed);
  if (r.detail) json::write_string(o.key("detail"), *r.detail);
  o.close();
}

void TestResult::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("id"), id);
  json::write_bool(o.key("passed"), passed);
  // "error" is written only when set; the three arrays are always present, even when empty.
  if (error) json::write_string(o.key("error"), *error);
  json::ArrayWriter d(o.key("diff"));
  for (const DiffEntry& e : diff) e.write_json(d.next());
  d.close();
  json::ArrayWriter p(o.key("property_results"));
  for (const PropertyResult& r : property_results) write_property_result(p.next(), r);
  p.close();
  json::ArrayWriter f(o.key("fuzz_failures"));
  for (const FuzzFailure& x : fuzz_failures) x.write_json(f.next());
  f.close();
  o.close();
}

void TestResult::judge() {
  // all_of on no property results is true, so a test with no diff, no fuzz failures and no checks
  // passes.
  passed = diff.empty() && fuzz_failures.empty() &&
           std::ranges::all_of(property_results, [](const PropertyResult& r) { return r.passed; });
}

TestResult check_result(const StrategyTest& test, std::string_view result) {
  TestResult out;
  // One walk of the result text: compared with the expectation, if any, and
  // read by the property checks. An expectation given as a tree (a test in
  // positional form) is written to text once.
  std::string written;
  // Text borrowed from the command comes first; a tree is serialised only when there is no text.
  std::optional<std::string_view> expected = test.expected_text;
  // The view points into written, which lives until the function returns, so it outlives the scan.
  if (!expected && test.expected) expected = written = json::to_json(*test.expected);
  if (expected) {
    // The scan collects what the checks need while the diff walks the result; it must be finished
    // before the checks are evaluated.
    ResultScan scan(test.property_checks);
    out.diff = diff_result(*expected, result, test.tolerances, scan);
    scan.finish();
    out.property_results = check_properties(test.property_checks, scan);
  } else {
    // With no expectation, the diff stays empty and the checks read the result text directly.
    out.property_results = check_properties(test.property_checks, result);
  }
  return out;
}

std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data, RunBuffers& buffers,
                                            StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  // The reply points into buffers and lasts only until they run again.
  auto reply = run_backtest_text(test.strategy, *candles, buffers, stop);
  if (!reply) return std::unexpected(std::move(reply.error()));

  // This must happen before run_fuzz, because the fuzz runs reuse the same buffers and would
  // overwrite the reply.
  TestResult out = check_result(test, *reply);
  if (test.fuzz) {
    auto failures = run_fuzz(test.strategy, test.property_checks, *test.fuzz, *candles, buffers, stop);
    // A fuzz error discards the whole result, including the diff already made.
    if (!failures) return std::unexpected(std::move(failures.error()));
    out.fuzz_failures = std::move(*failures);
  }
  out.id = test.id;
  out.judge();
  return out;
}

std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data) {
  // Fresh buffers with their default settings and no stop check.
  RunBuffers buffers;
  return run_test(test, data, buffers);
}

}  // namespace velmor::strategy_ci
