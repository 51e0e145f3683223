#include "indicators/polarized_fractal_efficiency.hpp"

#include <cmath>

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

std::optional<double> PolarizedFractalEfficiency::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (prev_) {
    const double d = x - *prev_;
    // One bar is one unit of time wide.
    const double g = std::sqrt(std::fma(d, d, 1.0));
    segment_sum_ = segment_sum_ + g;
    if (const auto old = segments_.push(g)) segment_sum_ = segment_sum_ - *old;
  }
  prev_ = x;
  closes_.push(x);
  if (!closes_.full()) return std::nullopt;
  const double dist = x - closes_.oldest();
  const double sign = dist > 0.0 ? 100.0 : (dist < 0.0 ? -100.0 : 0.0);
  const double straight = std::sqrt(std::fma(dist, dist, n_squared_));
  const double e = (straight * sign) / segment_sum_;
  if (!std::isfinite(e)) return std::nullopt;
  return smooth_.update(e);
}

}  // namespace velmor::indicators
