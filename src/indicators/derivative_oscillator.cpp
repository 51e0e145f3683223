#include "indicators/derivative_oscillator.hpp"

#include <cmath>
#include <utility>

namespace velmor::indicators {

std::expected<DerivativeOscillator, core::IndicatorError> DerivativeOscillator::create(std::uint64_t p0,
                                                                                       std::uint64_t p1,
                                                                                       std::uint64_t p2,
                                                                                       std::uint64_t p3) {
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

std::optional<double> DerivativeOscillator::update(double x) {
  const auto r = rsi_.update(x);
  if (!r || !std::isfinite(*r)) return std::nullopt;
  const auto s1 = first_.update(*r);
  if (!s1 || !std::isfinite(*s1)) return std::nullopt;
  const auto s2 = second_.update(*s1);
  if (!s2) return std::nullopt;
  const auto g = signal_.update(*s2);
  if (!g) return std::nullopt;
  return *s2 - *g;
}

}  // namespace velmor::indicators
