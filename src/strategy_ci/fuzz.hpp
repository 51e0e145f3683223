#pragma once
// Seeded fuzzing: the same test always perturbs its candles the same way.
//
//   FuzzRng rng(42);                               // PCG XSL-RR 128/64
//   perturb_jitter(candles, rng, 0.1, out);        // out: a fresh candle list
//   auto failures = run_fuzz(strategy, checks, plan, candles);
//
// Every draw is part of the results: the stream and the order of the draws
// must not change.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/records.hpp"
#include "json/value.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/fuzz_spec.hpp"
#include "strategy_ci/property.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/stop_check.hpp"

namespace velmor::strategy_ci {

class FuzzRng {
 public:
  __extension__ using U128 = unsigned __int128;

  explicit FuzzRng(std::uint64_t seed);

  std::uint64_t next_u64();
  double next_unit();                // [0, 1)
  double next_symmetric(double a);   // [-a, a]; a >= 0 with a + a finite

  U128 state() const { return state_; }
  U128 increment() const { return increment_; }

 private:
  U128 state_ = 0;
  U128 increment_ = 1;  // always odd
};

// Each writes a new candle list into out (cleared first, its storage reused);
// the input is never changed.
void perturb_jitter(std::span<const core::Candle> candles, FuzzRng& rng, double amount,
                    std::vector<core::Candle>& out);
void perturb_gap_shock(std::span<const core::Candle> candles, FuzzRng& rng, double amount,
                       std::vector<core::Candle>& out);
void perturb_dropout(std::span<const core::Candle> candles, FuzzRng& rng, double p, std::vector<core::Candle>& out);

// One failing property check of one fuzz run. The check is the test's own
// (a run may fail the same check thousands of times, and a check may carry a
// long field): the failure must not outlive the test.
struct FuzzFailure {
  std::uint32_t run = 0;
  const Property* property = nullptr;
  std::optional<std::string> detail;

  void write_json(std::string& out) const;  // {"run":0,"property":{...},"detail":"..."}
  friend bool operator==(const FuzzFailure&, const FuzzFailure&) = default;
};

// The plan's runs, in order, each from the unperturbed candles; the first
// failing engine run ends them all with its error.
std::expected<std::vector<FuzzFailure>, CiError> run_fuzz(const json::Value& strategy,
                                                          std::span<const Property> checks, const FuzzSpec& plan,
                                                          std::span<const core::Candle> candles);
// The same with a worker's reused buffers. The stop check is polled before
// every run and within it; once it says stop the runs end and the failures
// are incomplete (or the outcome is the stopped run's error).
std::expected<std::vector<FuzzFailure>, CiError> run_fuzz(const json::Value& strategy,
                                                          std::span<const Property> checks, const FuzzSpec& plan,
                                                          std::span<const core::Candle> candles, RunBuffers& buffers,
                                                          StopCheck* stop = nullptr);

}  // namespace velmor::strategy_ci
