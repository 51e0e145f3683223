/*
 * Builds the Aroon family: Aroon::create checks the period, and the oscillator and the two-line
 * indicator each build that core first and then wrap it.
 */
#include "indicators/candle/aroon.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<Aroon, core::IndicatorError> Aroon::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Aroon(n);
}

std::expected<AroonOscillator, core::IndicatorError> AroonOscillator::create(std::uint64_t n) {
  // No checks of its own, so a refused period yields the core's error unchanged.
  auto c = Aroon::create(n);
  if (!c) return std::unexpected(c.error());
  return AroonOscillator(*c);
}

std::expected<AroonIndicator, core::IndicatorError> AroonIndicator::create(std::uint64_t n) {
  auto c = Aroon::create(n);
  if (!c) return std::unexpected(c.error());
  return AroonIndicator(*c);
}

}  // namespace velmor::indicators
