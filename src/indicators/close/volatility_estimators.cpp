/*
 * Checks parameters for the close-based volatility estimators and steps them. Most share one path:
 * positive_close filters the close, LogReturnStep turns it into a log return, and the type folds
 * that return into its window, moments or recursive variance. Nothing is returned until that state
 * is full or seeded. RealizedVolatility and BipowerVariation keep running sums in a ReturnWindow
 * and rebuild them exactly from the window at intervals. WavePm works on raw closes through two
 * seeded averages instead.
 */
#include "indicators/close/volatility_estimators.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// A negative rounding residue, or a NaN, is 0.
double clamp_zero(double v) { return v > 0.0 ? v : 0.0; }

}  // namespace

std::expected<ReturnWindow, Error> ReturnWindow::create(std::uint64_t p) {
  if (auto ok = check_period(p); !ok) return std::unexpected(ok.error());
  return ReturnWindow(p);
}

std::expected<RealizedVolatility, Error> RealizedVolatility::create(std::uint64_t p) {
  auto s = ReturnWindow::create(p);
  if (!s) return std::unexpected(s.error());
  return RealizedVolatility(std::move(*s));
}

std::optional<double> RealizedVolatility::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r) return std::nullopt;
  ReturnWindow& s = state_;
  // The evicted return's square is removed before the new square is added, so the sum covers
  // exactly the last p returns.
  if (const auto a = s.window.push(*r)) s.sum = s.sum - *a * *a;
  s.sum = *r * *r + s.sum;
  // Every p returns the sum is rebuilt from the window, oldest first, so drift from subtract-add
  // pairs cannot build up. For example, p 10 rebuilds on returns 10, 20 and 30.
  if (++s.updates >= s.period) {
    double sum = -0.0;
    s.window.for_each([&](double v) { sum = sum + v * v; });
    s.sum = sum;
    s.updates = 0;
  }
  if (!s.window.full()) return std::nullopt;
  // clamp_zero stops a slightly negative drifted sum from giving NaN under sqrt.
  return std::sqrt(clamp_zero(s.sum));
}

std::expected<BipowerVariation, Error> BipowerVariation::create(std::uint64_t p) {
  if (auto ok = check_period_then_min(p, 2, "bipower variation period must be >= 2"); !ok)
    return std::unexpected(ok.error());
  // p has already passed the period check that ReturnWindow::create repeats, so its result is used
  // without testing.
  return BipowerVariation(*ReturnWindow::create(p));
}

std::optional<double> BipowerVariation::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r) return std::nullopt;
  ReturnWindow& s = state_;
  // Each new return pairs with the newest held return before it is pushed. The first return has no
  // partner, so p returns give p - 1 pairs.
  if (!s.window.empty()) {
    s.sum = s.sum + std::fabs(s.window.newest() * *r);
    ++s.updates;
  }
  if (const auto a = s.window.push(*r)) {
    // After the push, the evicted return's partner is the new oldest value, so this subtracts the
    // pair that has left the window.
    s.sum = s.sum - std::fabs(*a * s.window.oldest());
    // A rebuild is tried only on eviction, once p pairs have been added since the last one.
    if (s.updates >= s.period) resum();
  }
  if (!s.window.full()) return std::nullopt;
  // The factor is pi / 2, from the header's definition.
  return clamp_zero(s.sum) * 1.5707963267948966;
}

// Exactly, over adjacent pairs oldest first.
void BipowerVariation::resum() {
  ReturnWindow& s = state_;
  double sum = -0.0;
  // The test i + 1 < size yields size - 1 adjacent pairs and runs no loop for a window of 0 or 1
  // returns.
  for (std::uint64_t i = 0; i + 1 < s.window.size(); ++i) sum = sum + std::fabs(s.window.at(i) * s.window.at(i + 1));
  s.sum = sum;
  s.updates = 0;
}

std::expected<HistoricalVolatility, Error> HistoricalVolatility::create(std::uint64_t p, std::uint64_t per_year) {
  // A count of 0 is refused first, then a window of 1, then the upper bound. per_year has no
  // bound; its square root is taken once in the constructor.
  if (p == 0 || per_year == 0) return std::unexpected(Error::period_zero());
  if (p == 1) return std::unexpected(Error::invalid_period("historical volatility period must be >= 2"));
  if (p > core::MAX_PERIOD) return std::unexpected(Error::max_period());
  return HistoricalVolatility(p, per_year);
}

std::optional<double> HistoricalVolatility::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r || !moments_.push(*r)) return std::nullopt;
  // For example, per_year 252 and a sample deviation of 0.01 give sqrt(252) x 0.01 x 100, about
  // 15.87.
  return (root_per_year_ * moments_.sample_deviation()) * 100.0;
}

std::expected<JumpIndicator, Error> JumpIndicator::create(std::uint64_t p, double k) {
  if (auto ok = check_min_period(p, 2, "jump indicator needs period >= 2"); !ok) return std::unexpected(ok.error());
  // The negated form refuses NaN as well.
  if (!(k > 0.0 && std::isfinite(k)))
    return std::unexpected(Error::invalid_parameter("jump indicator threshold must be finite and positive"));
  return JumpIndicator(p, k);
}

std::optional<double> JumpIndicator::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r) return std::nullopt;
  // Until p returns are held they are only appended, so the first judged return is compared with
  // exactly p earlier returns.
  if (!moments_.full()) {
    // The first re-centring waits until a return has been judged.
    moments_.append_only(*r);
    return std::nullopt;
  }
  // Judged against the previous p returns, before r joins them.
  const double s = moments_.sample_deviation();
  double value = 0.0;
  // A zero deviation (a flat window) gives 0 rather than flagging every return.
  if (s != 0.0) {
    // m1() + shift() gives the mean of the previous p returns.
    const double dev = *r - (moments_.m1() + moments_.shift());
    if (dev > s * k_) value = 1.0;
    else if (dev < s * (-k_)) value = -1.0;
  }
  // r joins the window only after it is judged, so a jump cannot widen the deviation it is tested
  // against.
  moments_.push(*r);
  return value;
}

std::expected<EwmaVolatility, Error> create_ewma_volatility(double lambda) {
  // Both comparisons fail for NaN, so NaN is refused too.
  if (!(lambda > 0.0 && lambda < 1.0))
    return std::unexpected(Error::invalid_parameter("EWMA volatility lambda must be in the open interval (0, 1)"));
  return EwmaVolatility(lambda);
}

std::optional<double> EwmaVolatility::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r) return std::nullopt;
  // Blends (1 - lambda) r^2 with lambda times the old variance; the first return seeds it with its
  // own square. For example, lambda 0.94, old 0.0001 and r 0.02 give 0.000024 + 0.000094 =
  // 0.000118.
  if (variance_) variance_ = ((1.0 - lambda_) * *r) * *r + lambda_ * *variance_;
  else variance_ = *r * *r;
  return std::sqrt(clamp_zero(*variance_));
}

std::expected<Garch11, Error> Garch11::create(double omega, double alpha, double beta) {
  // Finiteness is checked first, so NaN cannot slip past the ordering tests below.
  if (!std::isfinite(omega) || !std::isfinite(alpha) || !std::isfinite(beta))
    return std::unexpected(Error::invalid_parameter("GARCH(1,1) parameters must be finite"));
  if (omega <= 0.0) return std::unexpected(Error::invalid_parameter("GARCH(1,1) omega must be > 0"));
  if (alpha < 0.0 || beta < 0.0)
    return std::unexpected(Error::invalid_parameter("GARCH(1,1) alpha and beta must be >= 0"));
  // With alpha + beta < 1, the long-run variance omega / (1 - alpha - beta) is positive and
  // finite, and it seeds the first output.
  if (alpha + beta >= 1.0)
    return std::unexpected(
        Error::invalid_parameter("GARCH(1,1) requires alpha + beta < 1 (covariance stationarity)"));
  return Garch11(omega, alpha, beta);
}

std::optional<double> Garch11::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  if (!r) return std::nullopt;
  // prev_q_ holds the previous return's square, so each return enters the variance one bar late.
  // The first return only seeds the long-run value.
  if (variance_) variance_ = (omega_ + alpha_ * prev_q_) + beta_ * *variance_;
  else variance_ = long_run_;
  prev_q_ = *r * *r;
  return std::sqrt(*variance_);
}

std::expected<VolatilityOfVolatility, Error> VolatilityOfVolatility::create(std::uint64_t p0, std::uint64_t p1) {
  // A zero window is reported as period_zero before the below-2 error is checked.
  if (p0 == 0 || p1 == 0) return std::unexpected(Error::period_zero());
  if (p0 < 2 || p1 < 2) return std::unexpected(Error::invalid_period("vol-of-vol windows must both be >= 2"));
  return VolatilityOfVolatility(p0, p1);
}

std::optional<double> VolatilityOfVolatility::update(double x) {
  if (!positive_close(x)) return std::nullopt;
  const auto r = returns_.next(x);
  // The stages wait on each other. The first sample deviation needs p0 returns and the first
  // output p1 of them, so p0 10 and p1 5 first answer on close 15.
  if (!r || !returns_window_.push(*r)) return std::nullopt;
  if (!vols_.push(returns_window_.sample_deviation())) return std::nullopt;
  return vols_.sample_deviation();
}

std::expected<RviVolatility, Error> create_rvi_volatility(std::uint64_t n) {
  if (auto ok = check_period_then_min(n, 2, "RVI period must be >= 2"); !ok) return std::unexpected(ok.error());
  return RviVolatility(n);
}

std::expected<RviVolatilityIndicator, Error> RviVolatilityIndicator::create(std::uint64_t n) {
  auto c = create_rvi_volatility(n);
  if (!c) return std::unexpected(c.error());
  return RviVolatilityIndicator(std::move(*c));
}

std::expected<BollingerBands, Error> create_bollinger_core(std::uint64_t n, double k) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (auto ok = check_multiplier(k); !ok) return std::unexpected(ok.error());
  return BollingerBands(n, k);
}

std::expected<WavePm, Error> WavePm::create(std::uint64_t p0, std::uint64_t p1) {
  if (auto ok = check_period(p0); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(p1); !ok) return std::unexpected(ok.error());
  return WavePm(p0, p1);
}

std::optional<double> WavePm::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  // window_ holds p0 + 1 closes, so x minus the oldest is the p0-bar change.
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double d = x - window_.oldest();
  const double q = d * d;
  // A change whose square overflows is dropped before it reaches either average.
  if (!std::isfinite(q)) return std::nullopt;
  const auto v = mean_square_.update(q);
  if (!v) return std::nullopt;
  // A non-positive mean square gives 0 rather than a division by zero. For example, q equal to the
  // mean gives 1 - exp(-0.5), about 0.393.
  const double y = *v <= 0.0 ? 0.0 : 1.0 - std::exp((-q) / (*v + *v));
  if (!std::isfinite(y)) return std::nullopt;
  const auto z = smooth_.update(y);
  if (!z) return std::nullopt;
  return *z * 100.0;
}

}  // namespace velmor::indicators
