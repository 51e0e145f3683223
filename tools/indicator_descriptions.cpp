/*
 * Gathers every indicator description from the per-input include files into one list, built on
 * first call and returned as a span.
 */
#include "indicator_descriptions.hpp"

#include <vector>

namespace velmor::tools {

std::span<const Description> descriptions() {
  // Static, so the span returned below stays valid after the call returns.
  static const std::vector<Description> kAll = {
#include "descriptions/close.inc"
#include "descriptions/candle.inc"
#include "descriptions/patterns.inc"
#include "descriptions/feed_pair.inc"
  };
  return kAll;
}

}  // namespace velmor::tools
