/*
 * Checked factory for Zlema: an error from check_period is returned, otherwise the private
 * constructor builds it.
 */
#include "indicators/close/zlema.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<Zlema, core::IndicatorError> Zlema::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Zlema(n);
}

}  // namespace velmor::indicators
