/*
 * Both updates add the candle to the shared first-n range, which stops changing after n candles,
 * then write its extremes to the outputs.
 */
#include "indicators/candle/opening_range.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::optional<double> InitialBalance::update(const core::Candle& c, std::span<double, 2> out) {
  range_.add(c);
  out[0] = range_.high();
  out[1] = range_.low();
  return out[0];
}

std::optional<double> OpeningRange::update(const core::Candle& c, std::span<double, 3> out) {
  range_.add(c);
  out[0] = range_.high();
  out[1] = range_.low();
  // Example: high 110, low 100, close 112 give 112 - 105 = 7.
  out[2] = c.close - core::overflow_safe_midpoint(range_.low(), range_.high());
  return out[0];
}

}  // namespace velmor::indicators
