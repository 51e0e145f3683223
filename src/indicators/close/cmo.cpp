/*
 * Checked factory for Cmo: the period is validated before the private constructor runs.
 */
#include "indicators/close/cmo.hpp"

namespace velmor::indicators {

std::expected<Cmo, core::IndicatorError> Cmo::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Cmo(n);
}

}  // namespace velmor::indicators
