#include "indicators/pair/correlation_regression.hpp"

namespace velmor::indicators {

// Excess mean of x over what its beta to y earns: with a flat y, the plain
// excess mean.
double alpha_value(const PairMoments& m, double risk_free) {
  const double vy = m.var_y();
  if (!(vy > 0.0)) return m.mean_x() - risk_free;
  const double beta = m.cov() / vy;
  double t = m.mean_y() - risk_free;
  t = t * beta;
  t = t + risk_free;
  return m.mean_x() - t;
}

// Excess mean of x per unit of beta; 0 without a beta.
double treynor_value(const PairMoments& m, double risk_free) {
  const double vy = m.var_y();
  if (!(vy > 0.0)) return 0.0;
  const double beta = m.cov() / vy;
  if (beta == 0.0) return 0.0;
  return (m.mean_x() - risk_free) / beta;
}

std::expected<InformationRatio, core::IndicatorError> InformationRatio::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "information ratio needs period >= 2"); !ok) return std::unexpected(ok.error());
  return InformationRatio(n);
}

std::optional<double> InformationRatio::update(const PairBar& b) {
  if (!moments_.push(b.candle.close - b.reference)) return std::nullopt;
  const double sd = moments_.sample_deviation();
  if (sd == 0.0) return 0.0;
  return moments_.mean() / sd;
}

}  // namespace velmor::indicators
