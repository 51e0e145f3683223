#pragma once
// One test run: the strategy once through the engine, the result compared
// with the test's expectation, its property checks, its fuzz runs.
//
//   auto r = run_test(test, data);   // TestResult or CiError
//   std::string out;
//   r->write_json(out);              // {"id":..,"passed":..,"diff":[..],...}
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/fuzz.hpp"
#include "strategy_ci/property_check.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/stop_check.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

enum class DiffKind : std::uint8_t { Mismatch, Missing, Extra };

struct DiffEntry {
  std::string field;
  std::optional<double> expected;  // round8 of the expected value; none for Extra
  std::optional<double> actual;    // round8 of the run's value; none for Missing
  bool within_tolerance = false;   // only failures are recorded
  DiffKind kind = DiffKind::Mismatch;

  void write_json(std::string& out) const;
  friend bool operator==(const DiffEntry&, const DiffEntry&) = default;
};

struct TestResult {
  std::string id;
  bool passed = false;
  std::optional<std::string> error;  // set only by a suite, for a test that failed
  std::vector<DiffEntry> diff;       // in byte order of the path
  std::vector<PropertyResult> property_results;
  std::vector<FuzzFailure> fuzz_failures;  // point at the test's checks: must not outlive the test

  // Appends the compact JSON text, keys in declared order.
  void write_json(std::string& out) const;
  // Sets passed: no diff, no fuzz failure and every property check passed.
  void judge();
};

void write_property_result(std::string& out, const PropertyResult& r);

// The walk of a run's result text: its diff against the test's expectation
// and its property checks (no id, fuzz runs or verdict yet).
TestResult check_result(const StrategyTest& test, std::string_view result);

std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data);
// The same with a worker's reused buffers; once the stop check says stop
// (polled between fuzz runs and within a run) the result is incomplete or
// an error.
std::expected<TestResult, CiError> run_test(const StrategyTest& test, const DatasetMap& data, RunBuffers& buffers,
                                            StopCheck* stop = nullptr);

}  // namespace velmor::strategy_ci
