#pragma once
// Least squares. The straight line through a window against its positions
// 0 .. n - 1, from the centred sums of the window. And the normal equations
// A g = b, for the rolling regressions of the pair statistics: rows added
// one by one, then Gaussian elimination without row exchanges. Matrices are
// row-major r x r lists owned by the caller, so nothing is allocated per fit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace velmor::indicators {

// n * (sum of squared positions) - (sum of positions)^2 for positions
// 0..n-1, and the sum of positions.
struct RegressionDenominator {
  explicit RegressionDenominator(std::uint64_t n) {
    const double a = static_cast<double>(n);
    const double b = (a + (-1.0)) * a;
    sx = b * 0.5;
    d = ((((a + a) + (-1.0)) * b) / 6.0) * a - sx * sx;
  }
  double sx;
  double d;
};

// A full window's mean and the sums of its values less that mean, d = y -
// mean, oldest first: sum d, sum i d (i the position, oldest 0) and, when
// asked for, sum d d. The fit is refitted whole each time: nothing drifts.
struct CentredSums {
  double mean;
  double d = 0.0;
  double id = 0.0;
  double dd = 0.0;

  // The least-squares slope against the positions; n is the window's length.
  double slope(const RegressionDenominator& den, double n) const { return (id * n - d * den.sx) / den.d; }
};

template <bool Squares = false, class Window>
CentredSums centred_sums(const Window& w, double n) {
  double sum = -0.0;
  w.for_each([&sum](double y) { sum += y; });
  CentredSums s{sum / n};
  double i = 0.0;
  w.for_each([&](double y) {
    const double d = y - s.mean;
    s.d += d;
    s.id += i * d;
    if constexpr (Squares) s.dd += d * d;
    i += 1.0;
  });
  return s;
}

// Adds one observation (its regressors and target) to b and the upper
// triangle of A; every product is rounded before it is added. r_l r_m and
// r_m r_l are the same product, so fill_lower then copies the upper
// triangle down, bit for bit what accumulating both would give.
inline void add_observation(std::span<double> a, std::span<double> b, std::span<const double> row, double target) {
  const std::size_t r = row.size();
  for (std::size_t l = 0; l < r; ++l) {
    const double rl = row[l];
    b[l] = target * rl + b[l];
    double* al = a.data() + l * r;
    for (std::size_t m = l; m < r; ++m) al[m] = row[m] * rl + al[m];
  }
}

// The lower triangle of A from its upper one, once every row is added.
inline void fill_lower(std::span<double> a, std::size_t r) {
  for (std::size_t l = 1; l < r; ++l)
    for (std::size_t m = 0; m < l; ++m) a[l * r + m] = a[m * r + l];
}

// Solves A x = b, working on A and b in place. False when a pivot is below
// 1e-12 in magnitude (a pivot of exactly 1e-12 is used).
inline bool solve_without_exchanges(std::span<double> a, std::span<double> b, std::span<double> x) {
  const std::size_t r = b.size();
  for (std::size_t j = 0; j < r; ++j) {
    const double* aj = a.data() + j * r;
    const double pivot = aj[j];
    if (std::fabs(pivot) < 1e-12) return false;
    for (std::size_t i = j + 1; i < r; ++i) {
      double* ai = a.data() + i * r;
      const double f = ai[j] / pivot;
      for (std::size_t c = j; c < r; ++c) ai[c] = ai[c] - aj[c] * f;
      b[i] = b[i] - f * b[j];
    }
  }
  for (std::size_t d = r; d-- > 0;) {
    const double* ad = a.data() + d * r;
    double sum = 0.0;
    for (std::size_t c = d + 1; c < r; ++c) sum = sum + ad[c] * x[c];
    x[d] = (b[d] - sum) / ad[d];
  }
  return true;
}

// The dot product of a row of regressors with coefficients, summed in order
// from zero.
inline double fitted(std::span<const double> row, std::span<const double> coef) {
  double s = 0.0;
  for (std::size_t m = 0; m < row.size(); ++m) s = s + row[m] * coef[m];
  return s;
}

}  // namespace velmor::indicators
