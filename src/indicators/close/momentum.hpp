#pragma once
// The look-back types: Mom, Roc, Rocp, Rocr, Rocr100 and LogReturn, each a
// rule on the close n bars back.
#include "indicators/close/look_back.hpp"

namespace velmor::indicators {

// Mom: the close less the close n bars back.
struct MomRule : FiniteClose {
  static double value(double close, double oldest) { return close - oldest; }
};
using Mom = LookBackIndicator<MomRule>;

// Roc: the percent change from the close n bars back; 0 when that close is 0.
struct RocRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : (close - oldest) / oldest * 100.0; }
};
using Roc = LookBackIndicator<RocRule>;

// Rocp: the fractional change from the close n bars back; 0 when that close is 0.
struct RocpRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : (close - oldest) / oldest; }
};
using Rocp = LookBackIndicator<RocpRule>;

// Rocr: the ratio of the close to the close n bars back; 0 when that close is 0.
struct RocrRule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : close / oldest; }
};
using Rocr = LookBackIndicator<RocrRule>;

// Rocr100: the ratio to the close n bars back, times 100; 0 when that close is 0.
struct Rocr100Rule : FiniteClose {
  static double value(double close, double oldest) { return oldest == 0.0 ? 0.0 : close / oldest * 100.0; }
};
using Rocr100 = LookBackIndicator<Rocr100Rule>;

// The natural logarithm of the ratio to the close n bars back; only
// positive closes enter, so the ratio is always defined.
struct LogReturnRule {
  static bool accepts(double x) { return std::isfinite(x) && x > 0.0; }
  static double value(double close, double oldest) { return std::log(close / oldest); }
};
using LogReturn = LookBackIndicator<LogReturnRule>;

}  // namespace velmor::indicators
