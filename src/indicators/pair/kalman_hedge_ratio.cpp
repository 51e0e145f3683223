/*
 * One predict-and-correct step per bar of a Kalman filter whose state is (hedge, intercept) and
 * whose observation row is (y, 1). The covariance is kept as four scalars. Process noise delta /
 * (1 - delta) is added to the diagonal only after the first bar.
 */
#include "indicators/pair/kalman_hedge_ratio.hpp"

namespace velmor::indicators {

std::expected<KalmanHedgeRatio, core::IndicatorError> KalmanHedgeRatio::create(double delta, double observation_var) {
  // Written as !(delta > 0.0) so a NaN delta is rejected too.
  if (!(delta > 0.0) || delta >= 1.0)
    return std::unexpected(core::IndicatorError::invalid_parameter("kalman hedge ratio needs delta in (0, 1)"));
  if (!(observation_var > 0.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("kalman hedge ratio needs observation_var > 0"));
  return KalmanHedgeRatio(delta, observation_var);
}

std::optional<double> KalmanHedgeRatio::update(const PairBar& b, std::span<double, 3> out) {
  const double x = b.candle.close;
  const double y = b.reference;
  // No process noise before the first observation: it leaves the state at 0.
  double q00 = p00_;
  double q11 = p11_;
  if (updates_ > 0) {
    q00 = p00_ + process_var_;
    q11 = p11_ + process_var_;
  }
  // This prediction error uses the state before this bar's correction, and it is the third output.
  const double spread = x - (y * hedge_ + intercept_);
  const double g0 = p10_ + y * q00;
  const double g1 = q11 + y * p01_;
  const double h0 = p01_ + q00 * y;
  const double h1 = q11 + p10_ * y;
  // With H = (y, 1), (g0, g1) is H Q, (h0, h1) is Q H', and s is H Q H' plus the observation
  // variance, so the gain is Q H' / s.
  const double s = (y * g0 + g1) + observation_var_;
  const double k0 = h0 / s;
  const double k1 = h1 / s;
  hedge_ = spread * k0 + hedge_;
  intercept_ = spread * k1 + intercept_;
  // These lines compute P = Q - K H Q entry by entry. The off-diagonal terms of Q equal those of P
  // because the noise only touches the diagonal.
  p00_ = q00 - g0 * k0;
  p01_ = p01_ - k0 * g1;
  p10_ = p10_ - k1 * g0;
  p11_ = q11 - k1 * g1;
  ++updates_;
  out[0] = hedge_;
  out[1] = intercept_;
  out[2] = spread;
  return hedge_;
}

}  // namespace velmor::indicators
