/*
 * Checks the MAMA limits and steps the averages. Each finite close goes through the Hilbert front
 * end, whose quadrature and in-phase parts give a phase. The drop in phase since the last bar sets
 * alpha, which moves MAMA toward the close and FAMA toward MAMA at half that rate. MamaIndicator
 * copies both lines into its span.
 */
#include "indicators/close/mama.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

Mama::Mama(double fast_limit, double slow_limit) : fast_(fast_limit), slow_(slow_limit) {}

std::expected<Mama, core::IndicatorError> Mama::create(double fast_limit, double slow_limit) {
  // Written so that a NaN in either limit fails.
  if (!(std::isfinite(fast_limit) && std::isfinite(slow_limit) && 0.0 < slow_limit && slow_limit <= fast_limit &&
        fast_limit <= 1.0))
    return std::unexpected(
        core::IndicatorError::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1"));
  return Mama(fast_limit, slow_limit);
}

std::optional<MamaValue> Mama::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!front_.step(x)) {
    // Until the smoothing history fills, both averages start at the
    // smoothed price.
    if (front_.filling_smooths()) {
      mama_ = front_.smooth();
      fama_ = front_.smooth();
    }
    return std::nullopt;
  }
  const double q1 = front_.quadrature();
  const double i1 = front_.in_phase();

  double phase = phase_;
  // When i1 is near zero the phase keeps its last value, so delta is 0 and alpha becomes fast_.
  // The constant converts radians to degrees.
  if (std::fabs(i1) > core::EPS) phase = std::atan(q1 / i1) * 57.29577951308232;
  const double delta = phase_ - phase;
  phase_ = phase;

  // A delta below 1 counts as 1, so alpha stays within [slow_, fast_]; e.g. fast 0.5 and delta 20
  // give 0.025, which a slow of 0.05 raises to 0.05.
  double alpha = fast_ / std::max(1.0, delta);
  alpha = std::max(slow_, alpha);

  mama_ = (1.0 - alpha) * mama_ + alpha * x;
  fama_ = (1.0 - 0.5 * alpha) * fama_ + (0.5 * alpha) * mama_;

  // Both averages move on every step but are reported only from front-end count 33 on.
  if (front_.count() < 33) return std::nullopt;
  last_ = MamaValue{mama_, fama_};
  return last_;
}

std::expected<MamaIndicator, core::IndicatorError> MamaIndicator::create(double fast_limit, double slow_limit) {
  auto c = Mama::create(fast_limit, slow_limit);
  if (!c) return std::unexpected(c.error());
  return MamaIndicator(*c);
}

std::optional<double> MamaIndicator::update(double x, std::span<double, 2> out) {
  const auto v = core_.update(x);
  if (!v) return std::nullopt;
  out[0] = v->mama;
  out[1] = v->fama;
  return v->mama;
}

}  // namespace velmor::indicators
