#pragma once
// The frame every chart and harmonic pattern shares: a swing tracker with a
// 5 % reversal keeps the pattern's last points, and the pattern is tested
// only on the bar that confirms a new point (+1.0 bullish, -1.0 bearish,
// 0.0 none); every other bar answers 0.0 once enough points are held.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/swing_tracker.hpp"

namespace velmor::indicators {

// Relative price equality with a floor at the smallest normal double, so two
// zeros are equal. Not the candlestick rule: that one has no floor.
inline bool swing_equal(double a, double b, double k) {
  const double scale = core::nan_max(core::nan_max(std::fabs(a), std::fabs(b)), 2.2250738585072014e-308);
  return std::fabs(a - b) <= k * scale;
}

inline bool is_swing_high(const SwingPoint& p) { return p.kind > 0.0; }

// +1.0 when the pattern ends on a swing low, -1.0 on a swing high.
inline double side_of_last(const SwingPoint& p) { return is_swing_high(p) ? -1.0 : 1.0; }

// A pattern's rule: +1.0, -1.0 or 0.0 from its last N points, oldest first.
template <std::size_t N>
using SwingRule = double (*)(std::span<const SwingPoint, N>);

template <std::size_t N, SwingRule<N> Rule>
class SwingPattern {
 public:
  static std::expected<SwingPattern, core::IndicatorError> create() { return SwingPattern(); }

  std::optional<double> update(const core::Candle& c) {
    const bool confirmed = swings_.update(c.high, c.low);
    if (swings_.swings.size() < N) return std::nullopt;
    if (!confirmed) return 0.0;
    return Rule(std::span<const SwingPoint, N>(swings_.swings.data() + (swings_.swings.size() - N), N));
  }

  std::uint64_t warm_up() const noexcept { return N + 1; }

 private:
  SwingPattern() : swings_(0.05, N) {}
  SwingTracker swings_;
};

}  // namespace velmor::indicators
