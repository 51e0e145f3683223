/*
 * Holds the period checks for the skewness and kurtosis rules, and the two statistics that are
 * recomputed from a window. JarqueBera and Autocorrelation push each finite close into a ring
 * window. Once it is full, they recompute the mean and the central sums over the whole window, so
 * each update costs time in proportion to the period.
 */
#include "indicators/close/moment_statistics.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

namespace moment_rules {

// The minimum is checked first, so a period of 0 reports it too.
Check Skewness::check(std::uint64_t n) { return check_min_period(n, 3, "skewness needs period >= 3"); }

Check Kurtosis::check(std::uint64_t n) { return check_min_period(n, 4, "kurtosis needs period >= 4"); }

}  // namespace moment_rules

std::expected<JarqueBera, Error> JarqueBera::create(std::uint64_t n) {
  if (auto ok = check_period_then_min(n, 4, "Jarque-Bera needs period >= 4"); !ok) return std::unexpected(ok.error());
  return JarqueBera(n);
}

std::optional<double> JarqueBera::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double n = static_cast<double>(window_.size());
  double sum = 0.0;
  window_.for_each([&](double v) { sum = sum + v; });
  const double mean = sum / n;
  double s2 = 0.0, s3 = 0.0, s4 = 0.0;
  window_.for_each([&](double v) {
    const double d = v - mean;
    const double dd = d * d;
    s2 = s2 + dd;
    s3 = s3 + dd * d;
    s4 = s4 + dd * dd;
  });
  const double var = s2 / n;
  // A flat window returns 0 before any division by a zero variance.
  if (var == 0.0) return 0.0;
  const double skew = (s3 / n) / (var * std::sqrt(var));
  const double excess = (s4 / n) / (var * var) - 3.0;
  // n/6 (S² + K²/4), with population skewness S and excess kurtosis K; e.g. the window 1, 2, 3, 4
  // has S 0 and K -1.36, which gives about 0.308.
  return ((excess * excess) * 0.25 + skew * skew) * (n / 6.0);
}

std::expected<Autocorrelation, Error> Autocorrelation::create(std::uint64_t period, std::uint64_t lag) {
  // The lag is checked before the period, and the period has no maximum.
  if (lag == 0) return std::unexpected(Error::invalid_period("autocorrelation lag must be >= 1"));
  if (lag >= period) return std::unexpected(Error::invalid_period("autocorrelation needs period > lag"));
  return Autocorrelation(period, lag);
}

std::optional<double> Autocorrelation::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const std::uint64_t n = window_.size();
  double sum = 0.0;
  window_.for_each([&](double v) { sum = sum + v; });
  const double mean = sum / static_cast<double>(n);
  double den = 0.0;
  window_.for_each([&](double v) { den = den + (v - mean) * (v - mean); });
  double num = 0.0;
  // Pairs each value with the one lag positions away, which makes n - lag products, while den
  // covers all n deviations; e.g. period 5 and lag 2 sum 3 products.
  for (std::uint64_t i = 0; i + lag_ < n; ++i) num = num + (window_.at(i + lag_) - mean) * (window_.at(i) - mean);
  // A flat window makes den 0, and the result is reported as 0.
  if (den == 0.0) return 0.0;
  return num / den;
}

}  // namespace velmor::indicators
