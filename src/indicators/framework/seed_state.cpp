/*
 * Builds a SeedState once the shared period check passes, setting its period and a ring window of
 * n values.
 */
#include "indicators/framework/seed_state.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<SeedState, core::IndicatorError> SeedState::create(std::uint64_t n) {
  // A refused period returns its error before any state exists.
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  SeedState s;
  s.period = n;
  s.window = RingWindow(n);
  return s;
}

}  // namespace velmor::indicators
