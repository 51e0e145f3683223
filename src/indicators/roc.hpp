#pragma once
// Roc: the percent change from the close n bars back; 0 when that close is 0.
#include "indicators/log_return.hpp"

namespace velmor::indicators {

struct RocRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : (close - oldest) / oldest * 100.0; }
};
using Roc = LookBackIndicator<RocRule>;

}  // namespace velmor::indicators
