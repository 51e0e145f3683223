/*
 * Builds the state shared by Reflex and Trendflex once the period passes the common period check,
 * passing any check error through unchanged.
 */
#include "indicators/close/reflex.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<FlexState, core::IndicatorError> FlexState::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return FlexState(n);
}

}  // namespace velmor::indicators
