/*
 * Builds and steps the adaptive and specially weighted averages declared alongside. Each create
 * checks its parameters and returns an IndicatorError in place of an object. Kama, Alma, Frama and
 * SineWeightedMa drop non-finite closes without touching state, push the rest into a RingWindow
 * and give nothing until it is full. After that, Kama and Frama blend each close into their
 * previous output, while Alma and SineWeightedMa build a weight vector on the first full window
 * and reuse it. Vidya's create only validates and builds its Cmo, and MidPointRule gives the
 * per-window value for a generic window scan.
 */
#include "indicators/close/adaptive_averages.hpp"

#include <limits>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<Kama, core::IndicatorError> Kama::create(std::uint64_t n, std::uint64_t fast, std::uint64_t slow) {
  // All three periods must be nonzero; this check runs before the ordering check, so a zero fast
  // or slow reports the zero error.
  if (auto ok = check_nonzero({n, fast, slow}); !ok) return std::unexpected(ok.error());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("KAMA fast period must be strictly less than slow"));
  // The window holds n + 1 closes, so n at the type's maximum would wrap to a zero capacity.
  if (n == std::numeric_limits<std::uint64_t>::max()) return std::unexpected(core::IndicatorError::max_period());
  return Kama(n, fast, slow);
}

std::optional<double> Kama::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  double volatility = -0.0;
  double prev = window_.oldest();
  bool first = true;
  // Sums the absolute steps between consecutive closes. prev starts at the oldest close and the
  // first visited value is skipped, which gives n differences across the n + 1 closes.
  window_.for_each([&](double v) {
    if (first) {
      first = false;
      return;
    }
    volatility = volatility + std::fabs(v - prev);
    prev = v;
  });
  const double oldest = window_.oldest();
  // The efficiency ratio is the net move divided by the path length; a window with no movement
  // gives 0 rather than dividing by zero.
  const double er = volatility == 0.0 ? 0.0 : std::fabs(x - oldest) / volatility;
  // Interpolates between the stored constants. With fast 2 and slow 30 they are 2/3 and 2/31, so
  // er 1 gives sc 2/3 (squared 4/9) and er 0 gives 2/31.
  const double sc = ((fast_ - slow_) * er) + slow_;
  const double sc2 = sc * sc;
  // The first full window starts from its oldest close rather than from x.
  const double base = last_ ? *last_ : oldest;
  last_ = (sc2 * (x - base)) + base;
  return last_;
}

std::expected<Alma, core::IndicatorError> Alma::create(std::uint64_t n, double offset, double sigma) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (!std::isfinite(offset) || offset < 0.0 || offset > 1.0)
    return std::unexpected(core::IndicatorError::invalid_period("ALMA offset must be a finite value in [0, 1]"));
  const auto bad_sigma = [] {
    return std::unexpected(core::IndicatorError::invalid_period("ALMA sigma must be a finite positive value"));
  };
  if (!std::isfinite(sigma) || !(sigma > 0.0)) return bad_sigma();
  const double nf = static_cast<double>(n);
  // Centre m and denominator 2s squared: n 9, offset 0.85 and sigma 6 give m 6.8, s 1.5 and den
  // 4.5.
  const double m = (nf - 1.0) * offset;
  const double s = nf / sigma;
  const double den = (s * 2) * s;
  // The total is needed now: a sigma so wide that every weight is 0/0 is
  // refused here instead of giving NaN forever.
  double total = -0.0;
  for (std::uint64_t i = 0; i < n; ++i) total = total + raw_weight(static_cast<double>(i), m, den);
  if (!(total > 0.0)) return bad_sigma();
  return Alma(n, m, den, total);
}

std::optional<double> Alma::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  // Weights are divided by the total found in create, so they sum to about 1 and the weighted sum
  // needs no final division.
  if (weights_.empty()) {
    weights_.reserve(window_.size());
    for (std::uint64_t i = 0; i < window_.size(); ++i)
      weights_.push_back(raw_weight(static_cast<double>(i), m_, den_) / total_);
  }
  double acc = 0.0;
  std::size_t i = 0;
  // weights_[i] pairs with the i-th value for_each visits, starting from index 0.
  window_.for_each([&](double v) { acc = acc + weights_[i++] * v; });
  return acc;
}

std::expected<Jma, core::IndicatorError> Jma::create(std::uint64_t n, double phase, std::uint32_t power) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (!std::isfinite(phase)) return std::unexpected(core::IndicatorError::invalid_period("JMA phase must be a finite value"));
  if (power < 1 || power > 4) return std::unexpected(core::IndicatorError::invalid_period("JMA power must be in 1..=4"));
  // With n 10, c is 4.05 and beta about 0.669; alpha is beta raised to the given power, and n 1
  // makes both 0.
  const double c = (static_cast<double>(n) + (-1.0)) * 0.45;
  const double beta = c / (2.0 + c);
  double alpha = beta;
  if (power == 2) alpha = beta * beta;
  else if (power == 3) alpha = beta * (beta * beta);
  else if (power == 4) alpha = (beta * beta) * (beta * beta);
  // phase/100 + 1.5 is clamped to [0.5, 2.5]: phase 0 gives 1.5, and any phase at or beyond plus
  // or minus 100 hits a bound.
  const double ratio = core::nan_min(2.5, core::nan_max(0.5, phase / 100.0 + 1.5));
  return Jma(beta, alpha, ratio);
}

std::expected<Frama, core::IndicatorError> Frama::create(std::uint64_t n) {
  if (auto ok = check_period_then_min(n, 2, "FRAMA period must be at least 2"); !ok) return std::unexpected(ok.error());
  // An even period lets the window split into two halves of half_ closes each.
  if (n % 2 != 0) return std::unexpected(core::IndicatorError::invalid_period("FRAMA period must be even"));
  return Frama(n);
}

std::optional<double> Frama::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  // Each half's extremes are seeded from its own first value: the oldest close and the one at
  // index half_.
  double max1 = window_.oldest(), min1 = max1, max2 = window_.at(half_), min2 = max2;
  std::uint64_t i = 0;
  window_.for_each([&](double v) {
    if (i < half_) {
      max1 = core::nan_max(max1, v);
      min1 = core::nan_min(min1, v);
    } else {
      max2 = core::nan_max(max2, v);
      min2 = core::nan_min(min2, v);
    }
    ++i;
  });
  const double hi = core::nan_max(max1, max2);
  const double lo = core::nan_min(min1, min2);
  // This is the whole window's range divided by n; when it is not positive, alpha stays at 0.01.
  const double n3 = (hi - lo) / n_;
  double alpha = 0.01;
  if (n3 > 0.0) {
    const double h = static_cast<double>(half_);
    const double n1 = (max1 - min1) / h;
    const double n2 = (max2 - min2) / h;
    // A flat half gives a zero n1 or n2, whose log could not be taken, so alpha keeps 0.01.
    if (n1 > 0.0 && n2 > 0.0) {
      const double d = (std::log(n1 + n2) - std::log(n3)) / 0.6931471805599453;
      alpha = std::exp((d + (-1.0)) * (-4.6));
      alpha = core::nan_min(1.0, core::nan_max(0.01, alpha));
    }
  }
  // The first full window has no previous output, so the first result is x itself.
  const double prev = last_ ? *last_ : x;
  last_ = ((1.0 - alpha) * prev) + (x * alpha);
  return last_;
}

std::expected<Vidya, core::IndicatorError> Vidya::create(std::uint64_t p0, std::uint64_t m) {
  if (auto ok = check_nonzero({p0, m}); !ok) return std::unexpected(ok.error());
  // Errors from Cmo's own checks pass through unchanged.
  auto cmo = Cmo::create(m);
  if (!cmo) return std::unexpected(cmo.error());
  return Vidya(std::move(*cmo), p0, m);
}

std::expected<HoltWinters, core::IndicatorError> HoltWinters::create(double alpha, double beta) {
  // The negated test also refuses NaN, which fails every comparison; beta is checked the same way.
  if (!(alpha > 0.0) || alpha > 1.0)
    return std::unexpected(core::IndicatorError::invalid_period("HoltWinters alpha must be in (0.0, 1.0]"));
  if (!(beta > 0.0) || beta > 1.0)
    return std::unexpected(core::IndicatorError::invalid_period("HoltWinters beta must be in (0.0, 1.0]"));
  return HoltWinters(alpha, beta);
}

double MidPointRule::value(const RingWindow& w) const {
  // Both extremes start at the oldest close, so the loop needs no sentinel values.
  double hi = w.oldest(), lo = hi;
  w.for_each([&](double v) {
    hi = core::nan_max(hi, v);
    lo = core::nan_min(lo, v);
  });
  return core::overflow_safe_midpoint(hi, lo);
}

std::optional<double> SineWeightedMa::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  // Weights and their total are computed once on the first full window and reused for every later
  // bar.
  if (weights_.empty()) {
    const double n1 = static_cast<double>(window_.size()) + 1.0;
    weights_.reserve(window_.size());
    double total = -0.0;
    for (std::uint64_t i = 0; i < window_.size(); ++i) {
      const double wt = std::sin(((static_cast<double>(i) + 1.0) * 3.141592653589793) / n1);
      weights_.push_back(wt);
      total = total + wt;
    }
    total_ = total;
  }
  double acc = -0.0;
  std::size_t i = 0;
  window_.for_each([&](double v) { acc = acc + v * weights_[i++]; });
  // Unlike Alma, these weights are not normalised, so the sum is divided by total_ on every bar.
  return acc / total_;
}

}  // namespace velmor::indicators
