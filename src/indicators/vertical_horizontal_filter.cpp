/*
 * Builds a VerticalHorizontalFilter after checking its period: zero is refused first, then any
 * period above core::MAX_PERIOD.
 */
#include "indicators/vertical_horizontal_filter.hpp"

namespace velmor::indicators {

std::expected<VerticalHorizontalFilter, core::IndicatorError> VerticalHorizontalFilter::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return VerticalHorizontalFilter(n);
}

}  // namespace velmor::indicators
