/*
 * update keeps the two latest pairs and, from the third bar on, pushes an observation of each
 * side's change, the previous gap x - y and each side's lagged change. Once the observation window
 * is full, share regresses both changes on an intercept, the gap and both lagged changes through
 * one normal matrix. It then combines the gap coefficients with the residual covariance into an
 * upper and a lower bound and returns their mean. Degenerate fits or variances return 0.5.
 */
#include "indicators/pair/hasbrouck_information_share.hpp"

#include <cmath>
#include <utility>

namespace velmor::indicators {

// Gaussian elimination with partial pivoting, where ties go to the later row, followed by back
// substitution; a pivot below 1e-12 gives none.
std::optional<std::array<double, 4>> solve_4x4(std::array<std::array<double, 4>, 4>& m, std::array<double, 4>& rhs) {
  for (std::size_t c = 0; c < 4; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < 4; ++r)
      if (std::fabs(m[r][c]) >= std::fabs(m[p][c])) p = r;
    if (std::fabs(m[p][c]) < 1e-12) return std::nullopt;
    std::swap(m[c], m[p]);
    std::swap(rhs[c], rhs[p]);
    // The last column has no rows beneath it to eliminate.
    if (c == 3) break;
    for (std::size_t r = c + 1; r < 4; ++r) {
      const double f = m[r][c] / m[c][c];
      m[r][c] = m[r][c] - f * m[c][c];
      for (std::size_t j = c + 1; j < 4; ++j) m[r][j] = m[r][j] - m[c][j] * f;
      rhs[r] = rhs[r] - f * rhs[c];
    }
  }
  std::array<double, 4> x{};
  x[3] = rhs[3] / m[3][3];
  x[2] = (rhs[2] - m[2][3] * x[3]) / m[2][2];
  x[1] = (rhs[1] - (m[1][2] * x[2] + m[1][3] * x[3])) / m[1][1];
  x[0] = (rhs[0] - ((m[0][1] * x[1] + m[0][2] * x[2]) + m[0][3] * x[3])) / m[0][0];
  return x;
}

std::expected<HasbrouckInformationShare, core::IndicatorError> HasbrouckInformationShare::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 6, "information share needs period >= 6"); !ok)
    return std::unexpected(ok.error());
  return HasbrouckInformationShare(n);
}

std::optional<double> HasbrouckInformationShare::update(const PairBar& b) {
  const double x = b.candle.close;
  const double y = b.reference;
  // The first two bars only fill prices_, so the first observation comes from the third bar.
  if (held_ == 2) {
    const XY older = prices_[0];
    const XY prev = prices_[1];
    observations_.push({x - prev.x, y - prev.y, prev.x - prev.y, prev.x - older.x, prev.y - older.y});
    prices_[0] = prev;
    prices_[1] = XY{x, y};
  } else {
    prices_[held_++] = XY{x, y};
  }
  if (!observations_.full()) return std::nullopt;
  return share();
}

double HasbrouckInformationShare::share() const {
  std::array<std::array<double, 4>, 4> normal{};
  std::array<double, 4> bx{};
  std::array<double, 4> by{};
  observations_.for_each([&](const Observation& o) {
    const std::array<double, 4> r = {1.0, o.z, o.dx_lag, o.dy_lag};
    for (std::size_t i = 0; i < 4; ++i) {
      for (std::size_t j = 0; j < 4; ++j) normal[i][j] = normal[i][j] + r[i] * r[j];
      bx[i] = bx[i] + o.dx * r[i];
      by[i] = by[i] + o.dy * r[i];
    }
  });
  // Each solve gets its own copy, since solve_4x4 eliminates m and rhs in place.
  auto mx = normal;
  const auto cx = solve_4x4(mx, bx);
  auto my = normal;
  const auto cy = solve_4x4(my, by);
  if (!cx || !cy) return 0.5;
  const double ax = (*cx)[1];
  const double ay = (*cy)[1];
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  observations_.for_each([&](const Observation& o) {
    const double ex = o.dx - ((((*cx)[0] + o.z * (*cx)[1]) + o.dx_lag * (*cx)[2]) + o.dy_lag * (*cx)[3]);
    const double ey = o.dy - ((((*cy)[0] + o.z * (*cy)[1]) + o.dx_lag * (*cy)[2]) + o.dy_lag * (*cy)[3]);
    sxx = sxx + ex * ex;
    syy = syy + ey * ey;
    sxy = sxy + ex * ey;
  });
  // Divides by the count, not by count - 1.
  const double n = static_cast<double>(observations_.capacity());
  sxx = sxx / n;
  syy = syy / n;
  sxy = sxy / n;
  if (!(syy > 0.0) || !(sxx > 0.0)) return 0.5;
  // The variance of the common-trend innovation, weights (a_y, -a_x).
  const double t = (ay * ay) * sxx;
  const double u = ((ay + ay) * ax) * sxy;
  // d = ay^2 sxx - 2 ay ax sxy + ax^2 syy.
  const double d = (ax * ax) * syy + (t - u);
  if (!(d > 0.0)) return 0.5;
  const double sx = std::sqrt(sxx);
  const double sy = std::sqrt(syy);
  // Clamps that let a NaN through, to the finiteness check below.
  auto at_most_one = [](double v) { return v > 1.0 ? 1.0 : v; };
  auto at_least_zero = [](double v) { return v < 0.0 ? 0.0 : v; };
  const double hi = ay * sx + (-ax * sxy) / sx;
  const double upper = at_most_one((hi * hi) / d);
  const double lo = (ay * sxy) / sy - sy * ax;
  // The lower bound is clamped into 0..1, while the upper bound is only capped at 1.
  const double lower = at_most_one(at_least_zero(1.0 - (lo * lo) / d));
  const double value = (upper + lower) * 0.5;
  return std::isfinite(value) ? value : 0.5;
}

}  // namespace velmor::indicators
