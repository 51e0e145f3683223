/*
 * Validates the four periods and assembles the derivative oscillator. The RSI and the signal
 * average come from their own factories, while the two exponential averages are built straight
 * from p1 and p2.
 */
#include "indicators/derivative_oscillator.hpp"

#include <utility>

namespace velmor::indicators {

std::expected<DerivativeOscillator, core::IndicatorError> DerivativeOscillator::create(std::uint64_t p0,
                                                                                       std::uint64_t p1,
                                                                                       std::uint64_t p2,
                                                                                       std::uint64_t p3) {
  // A zero in any period is reported first, before Rsi::create can reject a p0 above MAX_PERIOD.
  if (p0 == 0 || p1 == 0 || p2 == 0 || p3 == 0) return std::unexpected(core::IndicatorError::period_zero());
  auto rsi = Rsi::create(p0);
  if (!rsi) return std::unexpected(rsi.error());
  if (p1 > core::MAX_PERIOD || p2 > core::MAX_PERIOD || p3 > core::MAX_PERIOD)
    return std::unexpected(core::IndicatorError::max_period());
  auto signal = Sma::create(p3);
  if (!signal) return std::unexpected(signal.error());
  // Every period is at most MAX_PERIOD here, so the sum cannot wrap.
  return DerivativeOscillator(*rsi, p1, p2, std::move(*signal), p0 + p1 + p2 + p3 - 2);
}

}  // namespace velmor::indicators
