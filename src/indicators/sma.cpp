/*
 * Builds the simple average with its period checked, and recomputes its running sum from the ring.
 */
#include "indicators/sma.hpp"

#include <cstdio>
#include <cstdlib>

#include "core/numeric.hpp"

namespace velmor::indicators {

// sat_mul keeps 16 n from wrapping; n = 14 gives a resum every 224 updates.
Sma::Sma(std::uint64_t n)
    : period_(n), resum_every_(core::sat_mul(16, n)), divisor_(static_cast<double>(n)) {
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("Sma: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

std::expected<Sma, core::IndicatorError> Sma::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Sma(n);
}

void Sma::resum() {
  // The ring is full here (16 n >= n accepted inputs); oldest first.
  double s = -0.0;
  for (std::uint64_t i = head_; i < period_; ++i) s += ring_[i];
  for (std::uint64_t i = 0; i < head_; ++i) s += ring_[i];
  sum_ = s;
  since_resum_ = 0;
}

}  // namespace velmor::indicators
