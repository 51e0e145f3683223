#pragma once
// Rocp: the fractional change from the close n bars back; 0 when that close is 0.
#include "indicators/log_return.hpp"

namespace velmor::indicators {

struct RocpRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : (close - oldest) / oldest; }
};
using Rocp = LookBackIndicator<RocpRule>;

}  // namespace velmor::indicators
