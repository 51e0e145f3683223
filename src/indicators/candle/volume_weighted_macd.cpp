/*
 * Builds a volume-weighted MACD from two Vwma averages and a SeededEma signal line, after the
 * three periods pass the shared MACD period check, and reports how many candles pass before the
 * first value.
 */
#include "indicators/candle/volume_weighted_macd.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<VolumeWeightedMacd, core::IndicatorError> VolumeWeightedMacd::create(std::uint64_t fast,
                                                                                  std::uint64_t slow,
                                                                                  std::uint64_t signal) {
  if (auto ok = check_macd_periods(fast, slow, signal, MACD_FAST_SLOW); !ok) return std::unexpected(ok.error());
  return VolumeWeightedMacd(*Vwma::create(fast), *Vwma::create(slow), SeededEma(signal));
}

std::uint64_t VolumeWeightedMacd::warm_up() const noexcept {
  // For example, slow 26 and signal 9 give 26 + 9 - 1 = 34 candles.
  return core::sat_sub(core::sat_add(slow_.period(), signal_.period), 1);
}

}  // namespace velmor::indicators
