/*
 * Computes drawdown statistics and return-to-drawdown ratios over a RingWindow. Some rules read
 * the values as equity levels. Others compound the values as returns into equity that starts at
 * 1.0. The K ratio fits a line to cumulative sums. Calmar, Ulcer and the recovery factor keep
 * their own state between updates.
 */
#include "indicators/close/drawdown_ratios.hpp"

#include <cmath>
#include <limits>

namespace velmor::indicators {

namespace {

// Starting the peak at minus infinity makes the first value the peak.
constexpr double kMinusInf = -std::numeric_limits<double>::infinity();

// The compounded equity of the window's returns, starting from 1.0, with
// each return passed on alongside its equity.
template <class F>
void walk_equity(const RingWindow& w, F&& f) {
  // Example: returns 0.1 and -0.5 give equity 1.1 and then 0.55.
  double e = 1.0;
  w.for_each([&](double r) {
    e = e * (r + 1.0);
    f(r, e);
  });
}

}  // namespace

double AverageDrawdownRule::value(const RingWindow& w) const {
  DrawdownEpisodes walk(kMinusInf);
  double depths = 0.0;
  std::uint64_t count = 0;
  const auto done = [&](double h, double t) {
    // Episodes whose h is not positive are left out of both the sum and the count; with none left,
    // the result is 0.
    if (h > 0.0) {
      depths = depths + (h - t) / h;
      ++count;
    }
  };
  w.for_each([&](double v) { walk.step(v, done); });
  walk.finish(done);
  return count == 0 ? 0.0 : depths / static_cast<double>(count);
}

// Each value adds its fractional distance below the running peak, zero at a new peak, and every
// value counts in the divisor. Example: 10, 8, 12, 9 adds 0, 0.2, 0, 0.25, giving 0.45 / 4 =
// 0.1125.
double PainIndexRule::value(const RingWindow& w) const {
  double peak = kMinusInf;
  double sum = 0.0;
  w.for_each([&](double v) {
    peak = v > peak ? v : peak;
    if (peak > 0.0) sum = sum + (peak - v) / peak;
  });
  return sum / static_cast<double>(w.size());
}

// Example: 10, 8, 12, 9 gives drawdowns 0.2 and 0.25, so the result is 0.25.
double MaxDrawdownRule::value(const RingWindow& w) const {
  double peak = kMinusInf;
  double deepest = 0.0;
  w.for_each([&](double v) {
    peak = v > peak ? v : peak;
    if (peak > 0.0) {
      const double dd = (peak - v) / peak;
      if (dd > deepest) deepest = dd;
    }
  });
  return deepest;
}

double MartinRatioRule::value(const RingWindow& w) const {
  // The peak starts at the starting equity of 1.0, so a first return below zero already counts as
  // a drawdown.
  double peak = 1.0;
  double squares = 0.0;
  double returns = 0.0;
  walk_equity(w, [&](double r, double e) {
    if (e >= peak) peak = e;  // a NaN equity leaves the peak
    // Drawdowns are in percent, and m is their mean square. Example: returns 0.1 and -0.5 give d =
    // 0 and then 50, so m = 1250 and the result is -0.2 / 35.36, about -0.0057.
    const double d = ((peak - e) * 100.0) / peak;
    squares = squares + d * d;
    returns = returns + r;
  });
  const double n = static_cast<double>(w.size());
  const double m = squares / n;
  const double mean = returns / n;
  // A window with no drawdown gives 0 rather than dividing by zero.
  return m > 0.0 ? mean / std::sqrt(m) : 0.0;
}

double SterlingRatioRule::value(const RingWindow& w) const {
  // Episodes are walked on the compounded equity, with the walk seeded at 1.0.
  DrawdownEpisodes walk(1.0);
  double depths = 0.0;
  std::uint64_t count = 0;
  double returns = 0.0;
  const auto done = [&](double h, double t) {
    depths = depths + (h - t) / h;
    ++count;
  };
  walk_equity(w, [&](double r, double e) {
    returns = returns + r;
    walk.step(e, done);
  });
  walk.finish(done);
  if (count == 0) return 0.0;
  const double avg = depths / static_cast<double>(count);
  // The mean return is divided by the mean episode depth; a zero depth gives 0.
  return avg > 0.0 ? (returns / static_cast<double>(w.size())) / avg : 0.0;
}

double BurkeRatioRule::value(const RingWindow& w) const {
  DrawdownEpisodes walk(1.0);
  double squares = 0.0;
  double returns = 0.0;
  const auto done = [&](double h, double t) {
    const double d = (h - t) / h;
    squares = squares + d * d;
  };
  walk_equity(w, [&](double r, double e) {
    returns = returns + r;
    walk.step(e, done);
  });
  walk.finish(done);
  // Unlike Sterling, the divisor is the root of the summed squared depths, not a mean.
  return squares > 0.0 ? (returns / static_cast<double>(w.size())) / std::sqrt(squares) : 0.0;
}

double KRatioRule::value(const RingWindow& w) {
  // The cumulative buffer is a member and keeps its storage between calls.
  cumulative.resize(w.size());
  double y = 0.0;
  double total = 0.0;
  std::size_t i = 0;
  w.for_each([&](double x) {
    y = y + x;
    cumulative[i++] = y;
    total = total + y;
  });
  const double n = static_cast<double>(w.size());
  // xbar is the mean of the positions 1 to n.
  const double xbar = (1.0 + n) * 0.5;
  const double ybar = total / n;
  double sxy = 0.0;
  double sxx = 0.0;
  for (std::size_t k = 0; k < cumulative.size(); ++k) {
    const double dx = static_cast<double>(k + 1) - xbar;
    sxy = sxy + (cumulative[k] - ybar) * dx;
    sxx = sxx + dx * dx;
  }
  // b is the least-squares slope of the cumulative sum against position. It is divided by its
  // standard error, with n - 2 degrees of freedom.
  const double b = sxy / sxx;
  const double a = ybar - xbar * b;
  double ssr = 0.0;
  for (std::size_t k = 0; k < cumulative.size(); ++k) {
    const double e = cumulative[k] - (static_cast<double>(k + 1) * b + a);
    ssr = ssr + e * e;
  }
  // A cumulative path lying exactly on the line gives 0 rather than an infinity. Example: values
  // 1, 1, 1 give 1, 2, 3 and ssr = 0.
  if (ssr <= 0.0) return 0.0;
  return b / std::sqrt((ssr / (n + (-2.0))) / sxx);
}

std::expected<CalmarRatio, core::IndicatorError> CalmarRatio::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "calmar ratio needs period >= 2"); !ok) return std::unexpected(ok.error());
  return CalmarRatio(RingWindow(n));
}

std::optional<double> CalmarRatio::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // A push that reports false gives no value.
  if (!returns_.push(x)) return std::nullopt;
  const RingWindow& w = returns_.window();
  const double mean = returns_.sum() / static_cast<double>(w.size());
  double peak = 1.0;
  // Drawdown is measured on equity compounded from 1.0. The mean return comes from the running
  // sum, and a window without drawdown gives 0.
  double deepest = 0.0;
  walk_equity(w, [&](double, double e) {
    peak = e > peak ? e : peak;
    const double dd = (peak - e) / peak;
    deepest = dd > deepest ? dd : deepest;
  });
  return deepest == 0.0 ? 0.0 : mean / deepest;
}

std::expected<UlcerIndex, core::IndicatorError> UlcerIndex::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return UlcerIndex(n);
}

std::optional<double> UlcerIndex::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  high_.push(x);
  if (high_.pushed() < n_) return std::nullopt;  // the first n - 1 bars only feed the high
  const double m = high_.max();
  double square = 0.0;
  // A zero high leaves this bar's square at 0.
  if (m != 0.0) {
    const double r = ((x - m) * 100.0) / m;
    square = r * r;
  }
  if (!squares_.push(square)) return std::nullopt;
  const double s = squares_.sum();
  // Removals can leave a negative rounding remainder where the sum is 0.
  return s < 0.0 ? 0.0 : std::sqrt(s / divisor_);
}

std::optional<double> RecoveryFactor::update(double x) {
  // Works over the whole history, with no window: the total return since the first close is
  // divided by the deepest drawdown so far. Example: 100, 120, 90, 110 gives a peak of 120, a
  // drawdown of 0.25 and (1.1 - 1) / 0.25 = 0.4.
  if (!std::isfinite(x)) return std::nullopt;
  if (!started_) {
    first_ = x;
    peak_ = x;
    started_ = true;
  } else {
    if (x > peak_) peak_ = x;
    if (peak_ > 0.0) {
      const double dd = (peak_ - x) / peak_;
      if (dd > max_drawdown_) max_drawdown_ = dd;
    }
  }
  // first_ is set only once, so a zero first close makes every later call give nothing.
  if (first_ == 0.0) return std::nullopt;
  if (max_drawdown_ == 0.0) return 0.0;
  return ((x / first_) + (-1.0)) / max_drawdown_;
}

}  // namespace velmor::indicators
