/*
 * The constructor sizes the close window to n + 1 values, which span the n bar-to-bar steps that
 * segments_ holds, and stores n squared as a double. create checks n and then m, each first for
 * zero and then against MAX_PERIOD.
 */
#include "indicators/polarized_fractal_efficiency.hpp"

namespace velmor::indicators {

PolarizedFractalEfficiency::PolarizedFractalEfficiency(std::uint64_t n, std::uint64_t m)
    : closes_(n + 1),
      segments_(n),
      smooth_(m),
      n_(n),
      m_(m),
      n_squared_(static_cast<double>(n) * static_cast<double>(n)) {}

std::expected<PolarizedFractalEfficiency, core::IndicatorError> PolarizedFractalEfficiency::create(
    std::uint64_t n, std::uint64_t m) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  if (m == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (m > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return PolarizedFractalEfficiency(n, m);
}

}  // namespace velmor::indicators
