/*
 * Each bar with a full window, the hedge line from the pair moments gives residuals x - (hedge*y +
 * intercept) over the whole window. adf_stat then regresses each residual change on the lagged
 * residual and k lagged changes, with no intercept. It solves the normal equations once for the
 * coefficients, and once against a unit vector for the first column of the inverse, which scales
 * the residual variance into the variance of the lagged-level coefficient.
 */
#include "indicators/pair/cointegration.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/normal_equations.hpp"

namespace velmor::indicators {

std::expected<Cointegration, core::IndicatorError> Cointegration::create(std::uint64_t n, std::uint64_t adf_lags) {
  // With 1 lag the period must be at least 6, which leaves 4 rows, 2 coefficients and 2 degrees of
  // freedom.
  const std::uint64_t min = core::sat_add(core::sat_mul(adf_lags, 2), 4);
  if (auto ok = check_min_period(n, min, "cointegration needs period >= 2*adf_lags + 4"); !ok)
    return std::unexpected(ok.error());
  // The ADF system costs (adf_lags + 1)^3 a bar; it is bounded like a window.
  const std::uint64_t r = adf_lags + 1;
  if (core::sat_mul(r, r) > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Cointegration(n, adf_lags);
}

namespace {

// The regressors of observation j: the lagged level, then the lagged
// differences from lag 1 to lag k. Inlined: it runs twice per observation.
[[gnu::always_inline]] inline void adf_regressor_row(const double* e, std::size_t j, std::size_t k, double* row) {
  row[0] = e[j - 1];
  for (std::size_t l = 1; l <= k; ++l) row[l] = e[j - l] - e[j - l - 1];
}

}  // namespace

double Cointegration::adf_stat() {
  const std::size_t n = residuals_.size();
  const std::size_t k = lags_;
  const double* e = residuals_.data();
  double* row = row_.data();
  std::fill(normal_.begin(), normal_.end(), 0.0);
  std::fill(rhs_.begin(), rhs_.end(), 0.0);
  for (std::size_t j = k + 1; j < n; ++j) {
    adf_regressor_row(e, j, k, row);
    add_observation(normal_, rhs_, row_, e[j] - e[j - 1]);
  }
  fill_lower(normal_, k + 1);
  // solve_without_exchanges eliminates the matrix it is given, so normal_ is kept for the second
  // solve.
  work_ = normal_;
  rhs_work_ = rhs_;
  // A singular system (a residual path that is a straight line) has no test.
  if (!solve_without_exchanges(work_, rhs_work_, coef_)) return 0.0;
  double rss = 0.0;
  for (std::size_t j = k + 1; j < n; ++j) {
    adf_regressor_row(e, j, k, row);
    const double u = (e[j] - e[j - 1]) - fitted(row_, coef_);
    rss = rss + u * u;
  }
  std::fill(rhs_work_.begin(), rhs_work_.end(), 0.0);
  rhs_work_[0] = 1.0;
  if (!solve_without_exchanges(normal_, rhs_work_, unit_)) return 0.0;
  // n - k - 1 rows less k + 1 coefficients.
  const double dof = static_cast<double>(n - 2 * k - 2);
  const double var_gamma = (rss / dof) * unit_[0];
  // This also catches NaN and a zero variance.
  if (!(var_gamma > 0.0)) return 0.0;
  return coef_[0] / std::sqrt(var_gamma);
}

std::optional<double> Cointegration::update(const PairBar& b, std::span<double, 3> out) {
  if (!moments_.push(b.candle.close, b.reference)) return std::nullopt;
  const HedgeLine line = hedge_line(moments_);
  // Sized once, since residuals_ is never empty after the first full window.
  if (residuals_.empty()) {
    const std::size_t r = lags_ + 1;
    normal_.resize(r * r);
    work_.resize(r * r);
    rhs_.resize(r);
    rhs_work_.resize(r);
    row_.resize(r);
    coef_.resize(r);
    unit_.resize(r);
  }
  residuals_.clear();
  moments_.window().for_each([&](const XY& p) { residuals_.push_back(p.x - (p.y * line.hedge + line.intercept)); });
  out[0] = line.hedge;
  out[1] = residuals_.back();
  out[2] = adf_stat();
  return line.hedge;
}

}  // namespace velmor::indicators
