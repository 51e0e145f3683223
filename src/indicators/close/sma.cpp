/*
 * Builds the simple-average core in two ways: the constructor aborts on a bad period, while create
 * returns the period check's error instead.
 */
#include "indicators/close/sma.hpp"

#include <cstdio>
#include <cstdlib>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

Sma::Sma(std::uint64_t n)
    : window_(n, core::sat_mul(16, n)), divisor_(static_cast<double>(n)) {
  // The window is already built by this point, with its re-sum interval set to a saturated 16 n.
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("Sma: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

std::expected<Sma, core::IndicatorError> Sma::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Sma(n);
}

}  // namespace velmor::indicators
