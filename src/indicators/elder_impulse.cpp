/*
 * Builds the Elder impulse, refusing a bad trend period or any error the MACD histogram reports,
 * and gives its warm-up.
 */
#include "indicators/elder_impulse.hpp"

#include <algorithm>
#include <utility>

namespace velmor::indicators {

std::expected<ElderImpulse, core::IndicatorError> ElderImpulse::create(std::uint64_t trend, std::uint64_t fast,
                                                                       std::uint64_t slow, std::uint64_t signal) {
  if (auto ok = check_period(trend); !ok) return std::unexpected(ok.error());
  auto histogram = MacdHistogram::create(fast, slow, signal);
  if (!histogram) return std::unexpected(histogram.error());
  return ElderImpulse(trend, std::move(*histogram));
}

std::uint64_t ElderImpulse::warm_up() const noexcept {
  // One bar past the later line, since that line's first value only becomes the previous one.
  return std::max(trend_.period(), histogram_.warm_up()) + 1;
}

}  // namespace velmor::indicators
