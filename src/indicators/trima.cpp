/*
 * Checks the period, zero first, before the private constructor splits it into two simple
 * averages.
 */
#include "indicators/trima.hpp"

#include "indicators/adapter.hpp"

namespace velmor::indicators {

std::expected<Trima, core::IndicatorError> Trima::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Trima(n);
}

}  // namespace velmor::indicators
