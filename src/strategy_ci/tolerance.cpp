/*
 * Rounds a double to eight decimals by scaling, rounding and unscaling.
 */
#include "strategy_ci/tolerance.hpp"

#include <cmath>

namespace velmor::strategy_ci {

double round8(double x) {
  const double product = x * 1e8;
  return std::round(product) / 1e8;
}

}  // namespace velmor::strategy_ci
