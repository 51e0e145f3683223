#pragma once
// Suite runs: every test of the envelope on the worker pool, reported
// sorted by id with their counts.
//
//   SuiteResult r = run_suite(env.tests, env.data);   // never fails
//   r.to_json()   // {"results":[...],"passed":1,"failed":1}
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "strategy_ci/dataset.hpp"
#include "strategy_ci/stop_check.hpp"
#include "strategy_ci/strategy_test.hpp"
#include "strategy_ci/test_run.hpp"

namespace velmor::strategy_ci {

struct SuiteResult {
  std::vector<TestResult> results;  // sorted by id, stable
  std::uint64_t passed = 0;
  std::uint64_t failed = 0;

  std::string to_json() const;
  // Sets passed and failed from the results' verdicts.
  void count();
};

// Runs tests [begin, end) one after the other into their slots; a test that
// fails with an error gets a failed result carrying the error's text.
void run_suite_chunk(std::span<const StrategyTest> tests, const DatasetMap& data, std::size_t begin,
                     std::size_t end, std::span<TestResult> slots);
// The same with the calling worker's reused buffers; a stop check that says
// stop leaves the remaining slots as they are.
void run_suite_chunk(std::span<const StrategyTest> tests, const DatasetMap& data, std::size_t begin,
                     std::size_t end, std::span<TestResult> slots, RunBuffers& buffers, StopCheck* stop);

// A std::bad_alloc of any test is raised again on the calling thread once
// every test is done.
SuiteResult run_suite(std::span<const StrategyTest> tests, const DatasetMap& data);
// The same, abandoned (no result) once the stop check says stop; it is
// polled between tests, between fuzz runs and within a run.
std::optional<SuiteResult> run_suite(std::span<const StrategyTest> tests, const DatasetMap& data,
                                     StopCheck* stop);

}  // namespace velmor::strategy_ci
