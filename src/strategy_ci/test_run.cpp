#include "strategy_ci/test_run.hpp"

#include <algorithm>
#include <utility>

#include "json/writer.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

constexpr std::string_view KIND_TEXT[] = {"mismatch", "missing", "extra"};

}  // namespace

void DiffEntry::write_json(std::string& out) const {
  json::ObjectWriter o(out);
  json::write_string(o.key("field"), field);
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

std::vector<DiffEntry> diff_results(const json::Value& expected, const json::Value& actual,
                                    const ToleranceMap& tolerances) {
  Flattened want;
  Flattened got;
  flatten_value(expected, "", want);
  flatten_value(actual, "", got);
  std::vector<DiffEntry> diff;
  const ToleranceIndex index(tolerances);
  // Both maps are in byte order: one merge walks the union of their paths.
  auto w = want.begin();
  auto g = got.begin();
  while (w != want.end() || g != got.end()) {
    if (g == got.end() || (w != want.end() && w->first < g->first)) {
      diff.push_back({w->first, round8(w->second), std::nullopt, false, DiffKind::Missing});
      ++w;
    } else if (w == want.end() || g->first < w->first) {
      diff.push_back({g->first, std::nullopt, round8(g->second), false, DiffKind::Extra});
      ++g;
    } else {
      if (!index.passes(w->second, g->second, w->first))
        diff.push_back({w->first, round8(w->second), round8(g->second), false, DiffKind::Mismatch});
      ++w;
      ++g;
    }
  }
  return diff;
}

std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data, RunBuffers& buffers,
                                            StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  auto reply = run_backtest_text(test.strategy, *candles, buffers, stop);
  if (!reply) return std::unexpected(std::move(reply.error()));

  TestResult out;
  // Compared as it is read, without a tree of the result, unless its paths
  // need the general way; the same walk gathers what the property checks read.
  std::optional<std::vector<DiffEntry>> diff;
  std::optional<json::Value> parsed_expected;  // an expected text the walk gave up on
  const json::Value* expected = test.expected ? &*test.expected : nullptr;
  ResultScan scan(test.property_checks);
  if (test.expected_text) {
    diff = diff_result_text(*test.expected_text, *reply, test.tolerances, &scan);
    if (!diff) {
      auto e = json::parse(*test.expected_text);
      if (!e) return std::unexpected(CiError::from_json(std::move(e.error())));
      parsed_expected = std::move(*e);
      expected = &*parsed_expected;
    }
  }
  if (expected != nullptr && !diff) diff = diff_result_text(*expected, *reply, test.tolerances, &scan);
  if (expected != nullptr && !diff) {
    auto result = json::parse(*reply);
    if (!result) return std::unexpected(CiError::from_json(std::move(result.error())));
    out.diff = diff_results(*expected, *result, test.tolerances);
    out.property_results = check_properties(test.property_checks, *result);
  } else if (diff) {
    out.diff = std::move(*diff);
    out.property_results = check_properties(test.property_checks, scan);
  } else {
    auto checked = check_properties_text(test.property_checks, *reply);
    if (!checked) return std::unexpected(std::move(checked.error()));
    out.property_results = std::move(*checked);
  }
  if (test.fuzz) {
    auto failures = run_fuzz(test.strategy, test.property_checks, *test.fuzz, *candles, buffers, stop);
    if (!failures) return std::unexpected(std::move(failures.error()));
    out.fuzz_failures = std::move(*failures);
  }
  out.id = test.id;
  out.passed = out.diff.empty() && out.fuzz_failures.empty() &&
               std::ranges::all_of(out.property_results, [](const PropertyResult& r) { return r.passed; });
  return out;
}

std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data) {
  RunBuffers buffers;
  return run_test(test, data, buffers);
}

}  // namespace velmor::strategy_ci
