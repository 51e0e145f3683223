/*
 * Builds a LookBack, refusing a zero period first and then one above MAX_PERIOD.
 */
#include "indicators/log_return.hpp"

namespace velmor::indicators {

std::expected<LookBack, core::IndicatorError> LookBack::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return LookBack(n);
}

}  // namespace velmor::indicators
