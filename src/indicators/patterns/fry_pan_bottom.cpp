/*
 * Builds FryPanBottom once check_min_period accepts n against the floor of 5; otherwise its error
 * passes through unchanged.
 */
#include "indicators/patterns/fry_pan_bottom.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<FryPanBottom, core::IndicatorError> FryPanBottom::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 5, "frying pan bottom needs period >= 5"); !ok) return std::unexpected(ok.error());
  return FryPanBottom(n);
}

}  // namespace velmor::indicators
