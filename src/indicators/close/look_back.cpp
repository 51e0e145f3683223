/*
 * Builds a look-back state only for a period that check_period accepts, passing its error on
 * otherwise.
 */
#include "indicators/close/look_back.hpp"

namespace velmor::indicators {

std::expected<LookBack, core::IndicatorError> LookBack::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return LookBack(n);
}

}  // namespace velmor::indicators
