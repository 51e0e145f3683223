#pragma once
// The close-fed MACD forms: "MacdIndicator", "MacdFix" and "ZeroLagMacd".
// Each publishes "macd", "signal" and "histogram" and answers with the
// macd line.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "indicators/framework/macd_line.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::indicators {

// Three seeded exponential averages; also the state of "MacdFix", whose
// fast and slow weights are fixed constants.
class MacdIndicator {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  // Any period 0, then fast >= slow, then a period above MAX_PERIOD.
  static std::expected<MacdIndicator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                   std::uint64_t signal);
  // Fast 12 (alpha 0.15), slow 26 (alpha 0.075) and signal; a signal
  // above MAX_PERIOD is refused.
  static std::expected<MacdIndicator, core::IndicatorError> create_fix(std::uint64_t signal);

  // x is a finite close.
  std::optional<double> update(double x, std::span<double, 3> out) {
    return step_macd(fast_, slow_, signal_, out, x);
  }

  // slow + signal - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  MacdIndicator(SeededEma fast, SeededEma slow, SeededEma signal)
      : fast_(fast), slow_(slow), signal_(signal) {}

  SeededEma fast_;
  SeededEma slow_;
  SeededEma signal_;
};

// The same lines from zero-lag averages; the signal is one too.
class ZeroLagMacd {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  static std::expected<ZeroLagMacd, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                 std::uint64_t signal);

  std::optional<double> update(double x, std::span<double, 3> out) {
    return step_macd(fast_, slow_, signal_, out, x);
  }

  // (slow + lag_slow) + (signal + lag_signal) - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  ZeroLagMacd(Zlema fast, Zlema slow, Zlema signal) : fast_(fast), slow_(slow), signal_(signal) {}

  Zlema fast_;
  Zlema slow_;
  Zlema signal_;
};

}  // namespace velmor::indicators
