/*
 * Checks the period and fraction, then builds the trend's bandpass with bandwidth fixed at 0.1.
 */
#include "indicators/close/empirical_mode_decomposition.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<EmpiricalModeDecomposition, core::IndicatorError> EmpiricalModeDecomposition::create(std::uint64_t n,
                                                                                                   double fraction) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // The negated test also rejects a NaN fraction.
  if (!(fraction > 0.0 && fraction <= 1.0))
    return std::unexpected(core::IndicatorError::invalid_period("fraction must be in (0, 1]"));
  const double nf = static_cast<double>(n);
  const double beta = std::cos(6.283185307179586 / nf);
  const double g = 1.0 / std::cos(1.2566370614359172 / nf);  // four pi times 0.1
  // For example, n = 20 gives g ≈ 1.00198 and alpha ≈ 0.939.
  const double alpha = g - std::sqrt(g * g + (-1.0));
  return EmpiricalModeDecomposition(n, fraction, BandpassStep(beta, alpha));
}

}  // namespace velmor::indicators
