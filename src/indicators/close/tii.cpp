/*
 * Checks the trend intensity index's periods, builds it, and reports its warm-up.
 */
#include "indicators/close/tii.hpp"

#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

Tii::Tii(Sma ring, std::uint64_t p0, std::uint64_t p1)
    : deviations_(p1), ring_(std::move(ring)), p0_(p0), p1_(p1) {}

std::expected<Tii, core::IndicatorError> Tii::create(std::uint64_t p0, std::uint64_t p1) {
  // Both periods must be nonzero. Only p0 is then bounded by MAX_PERIOD, before its average is
  // built.
  if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
  if (p0 > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  auto ring = Sma::create(p0);
  if (!ring) return std::unexpected(ring.error());
  return Tii(std::move(*ring), p0, p1);
}

// p0 closes give the first deviation and p1 - 1 more fill its window. For example, p0 20 and p1 30
// give 49, saturating on overflow.
std::uint64_t Tii::warm_up() const noexcept { return core::sat_add(p0_, p1_ - 1); }

}  // namespace velmor::indicators
