/*
 * Computes support and resistance from a five-sum window of candles: volume-weighted average low
 * and high once the window is full, or plain averages when the window's volume sum is not
 * positive.
 */
#include "indicators/candle/volume_weighted_sr.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<VolumeWeightedSr, core::IndicatorError> VolumeWeightedSr::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return VolumeWeightedSr(n);
}

std::optional<double> VolumeWeightedSr::update(const core::Candle& c, std::span<double, 2> out) {
  window_.push(SrBar{c.high, c.low, c.volume});
  if (!window_.full()) return std::nullopt;
  // Term 1 is low x volume, so out[0] is support; for example, lows 10 and 12 with volumes 1 and 3
  // give (10 + 36) / 4 = 11.5.
  if (const double volume = window_.sum(2); volume > 0.0) {
    out[0] = window_.sum(1) / volume;
    out[1] = window_.sum(0) / volume;
  } else {
    // Terms 4 and 3 are the bare lows and highs, so this divides by the window's capacity.
    const double n = static_cast<double>(window_.capacity());
    out[0] = window_.sum(4) / n;
    out[1] = window_.sum(3) / n;
  }
  return out[0];
}

}  // namespace velmor::indicators
