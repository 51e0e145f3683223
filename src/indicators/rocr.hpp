#pragma once
// Rocr: the ratio of the close to the close n bars back; 0 when that close is 0.
#include "indicators/log_return.hpp"

namespace velmor::indicators {

struct RocrRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : close / oldest; }
};
using Rocr = LookBackIndicator<RocrRule>;

}  // namespace velmor::indicators
