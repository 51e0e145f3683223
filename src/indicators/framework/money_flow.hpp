#pragma once
// The money-flow volume of one candle: the volume scaled by where the close
// sits in the range, +1 at the high and -1 at the low. The step of the
// accumulation/distribution line and of the money-flow types built on it.
#include "core/records.hpp"

namespace velmor::indicators {

// c must have passed the candle check. A bar without range moves nothing.
inline double money_flow_volume(const core::Candle& c) {
  const double range = c.high - c.low;
  if (range == 0.0) return 0.0;
  return c.volume * (((c.close - c.low) - (c.high - c.close)) / range);
}

}  // namespace velmor::indicators
