#pragma once
// Rocr100: the ratio to the close n bars back, times 100; 0 when that close is 0.
#include "indicators/log_return.hpp"

namespace velmor::indicators {

struct Rocr100Rule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : close / oldest * 100.0; }
};
using Rocr100 = LookBackIndicator<Rocr100Rule>;

}  // namespace velmor::indicators
