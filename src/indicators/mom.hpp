#pragma once
// Mom: the close less the close n bars back.
#include "indicators/log_return.hpp"

namespace velmor::indicators {

struct MomRule : FiniteClose {
  static double value(double close, double oldest) { return close - oldest; }
};
using Mom = LookBackIndicator<MomRule>;

}  // namespace velmor::indicators
