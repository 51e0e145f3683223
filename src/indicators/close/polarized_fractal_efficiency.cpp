/*
 * Builds the polarized fractal efficiency, checking n and then m, so a bad n is reported first.
 */
#include "indicators/close/polarized_fractal_efficiency.hpp"

namespace velmor::indicators {

// The close ring holds n + 1 values, so its oldest is n bars back, spanned by the n segments.
PolarizedFractalEfficiency::PolarizedFractalEfficiency(std::uint64_t n, std::uint64_t m)
    : closes_(n + 1),
      segments_(n),
      smooth_(m),
      n_(n),
      m_(m),
      n_squared_(static_cast<double>(n) * static_cast<double>(n)) {}

std::expected<PolarizedFractalEfficiency, core::IndicatorError> PolarizedFractalEfficiency::create(
    std::uint64_t n, std::uint64_t m) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(m); !ok) return std::unexpected(ok.error());
  return PolarizedFractalEfficiency(n, m);
}

}  // namespace velmor::indicators
