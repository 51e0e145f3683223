/*
 * Runs every test of a suite on the worker pool and gathers the results into one report. Results
 * go into one slot per test, sized before any work starts. for_each_chunk hands each worker a
 * range of indices, so workers write disjoint slots and need no lock for them. Each pool lane
 * reuses its own RunBuffers from test to test. Once every chunk has returned, the first exception
 * seen is rethrown; otherwise the results are sorted by id and counted.
 */
#include "strategy_ci/suite.hpp"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "json/writer.hpp"
#include "strategy_ci/worker_pool.hpp"

namespace velmor::strategy_ci {

std::string SuiteResult::to_json() const {
  std::string out;
  json::ObjectWriter o(out);
  json::ArrayWriter list(o.key("results"));
  for (const TestResult& r : results) r.write_json(list.next());
  list.close();
  json::write_u64(o.key("passed"), passed);
  json::write_u64(o.key("failed"), failed);
  o.close();
  return out;
}

void SuiteResult::count() {
  // The member pointer is used as a projection; failed is simply the rest, so for example 5
  // results with 3 passing give passed 3 and failed 2.
  passed = static_cast<std::uint64_t>(std::ranges::count_if(results, &TestResult::passed));
  failed = results.size() - passed;
}

void run_suite_chunk(std::span<const StrategyTest> tests, const DatasetMap& data, std::size_t begin,
                     std::size_t end, std::span<TestResult> slots, RunBuffers& buffers, StopCheck* stop) {
  for (std::size_t i = begin; i < end; ++i) {
    // Checked before each test, so a stop leaves every later slot of this chunk default-built.
    if (stop_requested(stop)) return;
    auto r = run_test(tests[i], data, buffers, stop);
    if (r) {
      slots[i] = std::move(*r);
    } else {
      // The slot is reset so nothing from earlier survives. judge is not called, so passed stays
      // false.
      slots[i] = TestResult{};
      slots[i].id = tests[i].id;
      slots[i].error = r.error().display();
    }
  }
}

void run_suite_chunk(std::span<const StrategyTest> tests, const DatasetMap& data, std::size_t begin,
                     std::size_t end, std::span<TestResult> slots) {
  // Fresh buffers with no stop check: they are used for this chunk only and then freed.
  RunBuffers buffers;
  run_suite_chunk(tests, data, begin, end, slots, buffers, nullptr);
}

std::optional<SuiteResult> run_suite(std::span<const StrategyTest> tests, const DatasetMap& data,
                                     StopCheck* stop) {
  SuiteResult suite;
  // Sizing first makes every index valid for the workers; the vector must not reallocate while
  // slots points into it.
  suite.results.resize(tests.size());
  std::span<TestResult> slots(suite.results);

  // Nothing may leave a worker: an exception (only an allocation can fail)
  // is kept and raised again here, after every chunk has finished.
  std::exception_ptr failure;
  // One set of buffers per lane for this suite: a test's request text and
  // perturbed candles reuse the storage of the test before.
  std::vector<RunBuffers> buffers(pool_lanes());
  std::mutex failure_mutex;
  const bool finished = for_each_chunk(
      tests.size(),
      [&](std::size_t begin, std::size_t end, std::size_t lane) {
        try {
          if (lane < buffers.size()) {
            run_suite_chunk(tests, data, begin, end, slots, buffers[lane], stop);
          } else {
            // A lane beyond the prepared count still runs, with buffers that last only for this
            // chunk.
            RunBuffers own;
            run_suite_chunk(tests, data, begin, end, slots, own, stop);
          }
        } catch (...) {
          std::lock_guard lock(failure_mutex);
          // Only the first exception is kept; later ones are dropped.
          if (!failure) failure = std::current_exception();
        }
      },
      stop);
  // An exception is rethrown before the stop check, so it wins over a stop.
  if (failure) std::rethrow_exception(failure);
  // A stopped suite drops all its partial results.
  if (!finished || (stop != nullptr && stop->stopped())) return std::nullopt;

  // Slots are in test order, so a stable sort keeps tests that share an id in envelope order.
  std::ranges::stable_sort(suite.results, [](const TestResult& a, const TestResult& b) { return a.id < b.id; });
  suite.count();
  return suite;
}

SuiteResult run_suite(std::span<const StrategyTest> tests, const DatasetMap& data) {
  // With no stop check, the run is taken to have finished and the optional is dereferenced.
  return *run_suite(tests, data, nullptr);
}

}  // namespace velmor::strategy_ci
