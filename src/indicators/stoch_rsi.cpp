/*
 * Builds the stochastic RSI once both periods are non-zero and Rsi::create accepts p0.
 */
#include "indicators/stoch_rsi.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<StochRsi, core::IndicatorError> StochRsi::create(std::uint64_t p0, std::uint64_t p1) {
  if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
  auto rsi = Rsi::create(p0);
  if (!rsi) return std::unexpected(rsi.error());
  return StochRsi(*rsi, p0, p1);
}

// Saturating: p0 = 14 and p1 = 5 give 19.
std::uint64_t StochRsi::warm_up() const noexcept { return core::sat_add(p0_, p1_); }

}  // namespace velmor::indicators
