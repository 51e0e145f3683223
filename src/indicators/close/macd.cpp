/*
 * Builds the MACD variants and their warm-ups: three seeded exponential averages, or three Zlema
 * cores for the zero-lag form, each created only after the periods pass check_macd_periods or
 * check_period.
 */
#include "indicators/close/macd.hpp"

#include <string_view>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<MacdIndicator, core::IndicatorError> MacdIndicator::create(std::uint64_t fast, std::uint64_t slow,
                                                                        std::uint64_t signal) {
  if (auto ok = check_macd_periods(fast, slow, signal, MACD_FAST_SLOW); !ok) return std::unexpected(ok.error());
  return MacdIndicator(SeededEma(fast), SeededEma(slow), SeededEma(signal));
}

std::expected<MacdIndicator, core::IndicatorError> MacdIndicator::create_fix(std::uint64_t signal) {
  if (auto ok = check_period(signal); !ok) return std::unexpected(ok.error());
  // The fast and slow cores use fixed periods 12 and 26 with two explicit values each, each pair
  // summing to 1; only the signal period is chosen.
  return MacdIndicator(SeededEma(12, 0.15, 0.85), SeededEma(26, 0.075, 0.925), SeededEma(signal));
}

std::uint64_t MacdIndicator::warm_up() const noexcept {
  // Slow 26 and signal 9 give 34; saturating arithmetic keeps huge periods from wrapping.
  return core::sat_sub(core::sat_add(slow_.period, signal_.period), 1);
}

std::expected<ZeroLagMacd, core::IndicatorError> ZeroLagMacd::create(std::uint64_t fast, std::uint64_t slow,
                                                                      std::uint64_t signal) {
  constexpr std::string_view order = "ZeroLagMACD fast period must be strictly less than slow";
  if (auto ok = check_macd_periods(fast, slow, signal, order); !ok) return std::unexpected(ok.error());
  // The periods are checked, so the cores cannot refuse them.
  return ZeroLagMacd(*Zlema::create(fast), *Zlema::create(slow), *Zlema::create(signal));
}

std::uint64_t ZeroLagMacd::warm_up() const noexcept {
  // The same sum less one, taken from the Zlema cores' own warm-ups.
  return core::sat_sub(core::sat_add(slow_.warm_up(), signal_.warm_up()), 1);
}

}  // namespace velmor::indicators
