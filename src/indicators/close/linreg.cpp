/*
 * Implements the streaming least-squares state and the window-recomputing fits. LinearRegression
 * keeps sums of shifted closes and updates them in constant time as values enter and leave,
 * recentring about the exact mean every n steps; the header's readings derive slope, intercept,
 * fit and R² from those sums. DetrendedResiduals and TrendStrengthIndex instead walk the whole
 * window on every close.
 */
#include "indicators/close/linreg.hpp"

#include <cstdio>
#include <cstdlib>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

LinearRegression::LinearRegression(std::uint64_t n)
    : window_(n), n_(n), nf_(static_cast<double>(n)), den_(n) {
  // Direct construction with a bad period ends the process; create returns an error for the same
  // range instead.
  if (n < 2 || n > core::MAX_PERIOD) {
    std::fputs("LinearRegression: period outside [2, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

std::expected<LinearRegression, Error> LinearRegression::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "linear regression needs period >= 2"); !ok) return std::unexpected(ok.error());
  return LinearRegression(n);
}

bool LinearRegression::step(double x) {
  // Every remaining value moves down one position as the oldest leaves.
  const std::uint64_t m = window_.full() ? n_ - 1 : window_.size();
  if (const auto old = window_.push(x)) {
    const double d = *old - shift_;
    // The leaving value is at position 0 and adds nothing to sxy; moving the rest down one removes
    // their sum, sy - d.
    sxy_ = (sxy_ - sy_) + d;
    sy_ = sy_ - d;
    syy_ = syy_ - d * d;
  }
  if (!shift_set_) {
    // The first value becomes the shift, keeping later deviations small.
    shift_ = x;
    shift_set_ = true;
  }
  const double d = x - shift_;
  sy_ = sy_ + d;
  // The new value takes position m: with n = 3 and two held, m = 2.
  sxy_ = sxy_ + static_cast<double>(m) * d;
  syy_ = syy_ + d * d;
  // Rebuilding the sums about the exact mean every n steps stops the add-and-subtract rounding
  // from building up.
  if (++since_ == n_) recentre();
  return window_.full();
}

void LinearRegression::recentre() {
  double sum = 0.0;
  window_.for_each([&](double v) { sum = sum + v; });
  shift_ = sum / static_cast<double>(window_.size());
  double sy = 0.0, sxy = 0.0, syy = 0.0, i = 0.0;
  window_.for_each([&](double v) {
    const double d = v - shift_;
    sy = sy + d;
    sxy = sxy + i * d;
    syy = syy + d * d;
    i = i + 1.0;
  });
  sy_ = sy;
  sxy_ = sxy;
  syy_ = syy;
  since_ = 0;
}

double LinearRegression::r_squared() const noexcept {
  const double mean = sy_ / nf_;
  // Sum of squared deviations about the mean, independent of the shift.
  double ss = syy_ - (mean * nf_) * mean;
  ss = ss > 0.0 ? ss : 0.0;  // a NaN is 0 as well
  // A flat window fits perfectly.
  if (!(ss > 0.0)) return 1.0;
  const double b = slope();
  // den_.d / n is the positions' spread about their mean, so t is b² times that over ss.
  const double t = ((den_.d / nf_) * (b * b)) / ss;
  return core::nan_min(1.0, core::nan_max(0.0, t));
}

namespace regression_rules {

Check FitOscillator::check(std::uint64_t n) {
  return check_period_then_min(n, 2, "linear regression needs period >= 2");
}

}  // namespace regression_rules

std::optional<double> DetrendedResiduals::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double n = static_cast<double>(window_.size());
  // Deviations from the oldest value keep the sums small.
  const double e = window_.oldest();
  double s = 0.0;
  window_.for_each([&](double y) { s = s + (y - e); });
  const double mean = s / n;
  // h is the middle position, e.g. 2 for n = 5, so centred positions sum to zero.
  const double h = (n + (-1.0)) * 0.5;
  double sxy = 0.0, i = 0.0;
  window_.for_each([&](double y) {
    sxy = sxy + ((y - e) - mean) * (i - h);
    i = i + 1.0;
  });
  const double slope = sxy / (den_.d / n);
  double rss = 0.0;
  i = 0.0;
  window_.for_each([&](double y) {
    const double r = ((y - e) - mean) - (i - h) * slope;
    rss = rss + r * r;
    i = i + 1.0;
  });
  // create keeps StandardError at n >= 3, so n - 2 is at least 1.
  const double dof = divisor_ == Divisor::DegreesOfFreedom ? n + (-2.0) : n;
  return std::sqrt(rss / dof);
}

std::expected<StandardError, Error> StandardError::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 3, "standard error needs period >= 3"); !ok) return std::unexpected(ok.error());
  return StandardError(n);
}

std::expected<DetrendedStdDev, Error> DetrendedStdDev::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "detrended stddev needs period >= 2"); !ok) return std::unexpected(ok.error());
  return DetrendedStdDev(n);
}

std::expected<TrendStrengthIndex, Error> TrendStrengthIndex::create(std::uint64_t n) {
  if (auto ok = check_period_then_min(n, 2, "period must be >= 2 for a regression"); !ok)
    return std::unexpected(ok.error());
  return TrendStrengthIndex(n);
}

std::optional<double> TrendStrengthIndex::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double n = static_cast<double>(window_.size());
  double sum = -0.0;
  window_.for_each([&](double y) { sum = sum + y; });
  const double mean = sum / n;
  double sx = 0.0, sxx = 0.0, sy = 0.0, syy = 0.0, sxy = 0.0, i = 0.0;
  window_.for_each([&](double y) {
    const double d = y - mean;
    sx = sx + i;
    sxx = sxx + i * i;
    sy = sy + d;
    syy = syy + d * d;
    sxy = sxy + d * i;
    i = i + 1.0;
  });
  const double t = std::fma(n, syy, sy * (-sy));
  // t is n times the closes' spread; a flat window reads 0.
  if (t <= 0.0) return 0.0;
  const double u = std::fma(n, sxx, sx * (-sx));
  const double v = std::fma(n, sxy, (-sy) * sx);
  // The squared correlation of closes with positions; the sign of v is the slope's.
  const double r2 = (v * v) / (t * u);
  return v < 0.0 ? -r2 : r2;
}

}  // namespace velmor::indicators
