/*
 * Builds the trendline after check_period accepts n, with alpha = 2 / (n + 1), e.g. 0.2 for n = 9.
 */
#include "indicators/close/instantaneous_trendline.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<InstantaneousTrendline, core::IndicatorError> InstantaneousTrendline::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return InstantaneousTrendline(2.0 / (static_cast<double>(n) + 1.0));
}

}  // namespace velmor::indicators
