#pragma once
// True-range measures: "ChoppinessIndex" (the window's true-range sum
// against its full span, on a log scale) and "VolatilityRatio" (the bar's
// true range against its exponential average).
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class ChoppinessIndex {
 public:
  // n < 2 (0 included), then n above MAX_PERIOD.
  static std::expected<ChoppinessIndex, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit ChoppinessIndex(std::uint64_t n);

  std::optional<double> prev_close_;
  ValueSumWindow<> true_ranges_;
  WindowExtremes highs_;
  WindowExtremes lows_;
  std::uint64_t n_;
  double log_n_;
};

class VolatilityRatio {
 public:
  static std::expected<VolatilityRatio, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  // One candle primes and n seed the average: n + 2.
  std::uint64_t warm_up() const noexcept;

 private:
  explicit VolatilityRatio(std::uint64_t n)
      : n_(n), divisor_(static_cast<double>(n)), alpha_(2.0 / (static_cast<double>(n) + 1.0)) {}

  std::optional<double> prev_close_;
  std::optional<double> average_;
  double seed_sum_ = 0.0;
  std::uint64_t seed_count_ = 0;
  std::uint64_t n_;
  double divisor_;
  double alpha_;
};

}  // namespace velmor::indicators
