/*
 * Once n candles are held, this compares the rise from each earlier candle's low to the current
 * high, and the fall from its high to the current low, with the mean true range over that span
 * times the square root of the span. The largest ratio on each side is kept.
 */
#include "indicators/candle/rwi.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {

std::expected<Rwi, core::IndicatorError> Rwi::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  // Period 1 leaves no earlier candle to compare with.
  if (period == 1) return std::unexpected(core::IndicatorError::invalid_period("RWI requires period >= 2"));
  return Rwi(period);
}

std::optional<double> Rwi::update(const core::Candle& c, std::span<double, 2> out) {
  const double tr = window_.empty() ? c.high - c.low : true_range(c, window_.newest().close);
  window_.push(c);
  // The first candle's true range is never pushed, so the true ranges start from the second
  // candle.
  if (window_.size() >= 2) true_ranges_.push(tr);
  if (!window_.full()) return std::nullopt;
  const std::size_t m = static_cast<std::size_t>(true_ranges_.capacity());
  double best_high = 0.0;
  double best_low = 0.0;
  // For k = 2 the reference is one bar back, the atr is the newest true range alone, and the
  // divisor is sqrt(2) times it.
  for (std::size_t k = 2; k <= m + 1; ++k) {
    const core::Candle& ref = window_.before_newest(k - 1);
    double sum = -0.0;
    for (std::size_t j = m - (k - 1); j < m; ++j) sum += true_ranges_.at(j);
    const double atr = sum / static_cast<double>(k - 1);
    const double denom = std::sqrt(static_cast<double>(k)) * atr;
    // A span with zero true range is skipped, and both results start at 0, so neither is ever
    // negative.
    if (denom == 0.0) continue;
    best_high = core::nan_max(best_high, (c.high - ref.low) / denom);
    best_low = core::nan_max(best_low, (ref.high - c.low) / denom);
  }
  out[0] = best_high;
  out[1] = best_low;
  return best_high;
}

}  // namespace velmor::indicators
