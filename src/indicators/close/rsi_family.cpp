/*
 * Holds the out-of-line factories and warm-up for StochRsi and DerivativeOscillator. Each factory
 * checks its periods, builds the inner Rsi through Rsi::create so its errors pass through
 * unchanged, then assembles the object.
 */
#include "indicators/close/rsi_family.hpp"

#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<StochRsi, core::IndicatorError> StochRsi::create(std::uint64_t p0, std::uint64_t p1) {
  // Zero periods are rejected before the RSI is built, so the zero-period error is the one
  // reported.
  if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
  auto rsi = Rsi::create(p0);
  if (!rsi) return std::unexpected(rsi.error());
  return StochRsi(*rsi, p0, p1);
}

// core::sat_add is used because p1 has no upper bound and a plain sum could wrap.
std::uint64_t StochRsi::warm_up() const noexcept { return core::sat_add(p0_, p1_); }

std::expected<DerivativeOscillator, core::IndicatorError> DerivativeOscillator::create(std::uint64_t p0,
                                                                                       std::uint64_t p1,
                                                                                       std::uint64_t p2,
                                                                                       std::uint64_t p3) {
  if (auto ok = check_nonzero({p0, p1, p2, p3}); !ok) return std::unexpected(ok.error());
  auto rsi = Rsi::create(p0);
  if (!rsi) return std::unexpected(rsi.error());
  // p0 is already bounded by Rsi::create; this bounds the other three so their sum stays small.
  if (auto ok = check_max({p1, p2, p3}); !ok) return std::unexpected(ok.error());
  auto signal = Sma::create(p3);
  // With p0 = 14, p1 = 5, p2 = 3 and p3 = 9 the stored warm-up is 29.
  if (!signal) return std::unexpected(signal.error());
  // Every period is at most MAX_PERIOD here, so the sum cannot wrap.
  return DerivativeOscillator(*rsi, p1, p2, std::move(*signal), p0 + p1 + p2 + p3 - 2);
}

}  // namespace velmor::indicators
