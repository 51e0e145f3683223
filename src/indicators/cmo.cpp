/*
 * Builds Cmo after checking the period, reporting a zero period before an oversized one as
 * separate errors.
 */
#include "indicators/cmo.hpp"

namespace velmor::indicators {

std::expected<Cmo, core::IndicatorError> Cmo::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Cmo(n);
}

}  // namespace velmor::indicators
