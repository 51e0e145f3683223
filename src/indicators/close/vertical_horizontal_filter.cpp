/*
 * Builds the filter after the shared check, which refuses a period of 0 and periods above
 * MAX_PERIOD.
 */
#include "indicators/close/vertical_horizontal_filter.hpp"

namespace velmor::indicators {

std::expected<VerticalHorizontalFilter, core::IndicatorError> VerticalHorizontalFilter::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return VerticalHorizontalFilter(n);
}

}  // namespace velmor::indicators
