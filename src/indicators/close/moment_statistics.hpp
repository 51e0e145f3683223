#pragma once
// Statistics of the last n closes: "StdDev", "Variance", "ZScore",
// "CoefficientOfVariation", "Skewness" and "Kurtosis" on the rolling moments
// (constant time per close), "JarqueBera" and "Autocorrelation" recomputed
// from the window on every close.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/rolling_moments.hpp"

namespace velmor::indicators {

// The readings of a full window; x is the newest value.
inline double moment_std_dev(const TwoMoments& m) { return std::sqrt(m.variance()); }

inline double moment_z_score(const TwoMoments& m, double x) {
  const double var = m.variance();
  if (var == 0.0) return 0.0;
  return (x - (m.shift() + m.m1())) / std::sqrt(var);
}

// Deviation over mean, keeping the mean's sign; 0 for a zero mean.
inline double moment_coefficient_of_variation(const TwoMoments& m) {
  const double mean = m.shift() + m.m1();
  if (mean == 0.0) return 0.0;
  return std::sqrt(m.variance()) / mean;
}

// Population (biased) skewness; 0 for a flat window.
inline double moment_skewness(const FourMoments& m) {
  const double var = m.variance();
  if (var == 0.0) return 0.0;
  const double m1 = m.m1();
  const double num = (m.m3() - (3.0 * m1) * m.m2()) + ((m1 + m1) * m1) * m1;
  return num / (std::sqrt(var) * var);
}

// Population excess kurtosis; 0 for a flat window.
inline double moment_kurtosis(const FourMoments& m) {
  const double var = m.variance();
  if (var == 0.0) return 0.0;
  const double m1 = m.m1();
  const double q = m1 * m1;
  const double num = ((q * (-3.0)) * q) + (((6.0 * q) * m.m2()) + (m.m4() + (m1 * (-4.0)) * m.m3()));
  return num / (var * var) + (-3.0);
}

// One statistic of the rolling moments. Rule gives the moments' form, the
// constructor checks and the reading.
template <class Rule>
class MomentStatistic {
 public:
  using Moments = RollingMoments<Rule::kForm>;

  static std::expected<MomentStatistic, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = Rule::check(n); !ok) return std::unexpected(ok.error());
    return MomentStatistic(Moments(n));
  }

  // From the n-th finite input on; a non-finite input changes nothing.
  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!moments_.push(x)) return std::nullopt;
    return Rule::value(moments_, x);
  }

  std::uint64_t warm_up() const noexcept { return moments_.period(); }
  const Moments& moments() const noexcept { return moments_; }

 private:
  explicit MomentStatistic(Moments m) : moments_(std::move(m)) {}
  Moments moments_;
};

namespace moment_rules {

struct TwoMomentRule {
  static constexpr MomentForm kForm = MomentForm::Two;
  static Check check(std::uint64_t n) { return check_period(n); }
};
struct StdDev : TwoMomentRule {
  static double value(const TwoMoments& m, double) { return moment_std_dev(m); }
};
struct Variance : TwoMomentRule {
  static double value(const TwoMoments& m, double) { return m.variance(); }
};
struct ZScore : TwoMomentRule {
  static double value(const TwoMoments& m, double x) { return moment_z_score(m, x); }
};
struct CoefficientOfVariation : TwoMomentRule {
  static double value(const TwoMoments& m, double) { return moment_coefficient_of_variation(m); }
};
struct Skewness {
  static constexpr MomentForm kForm = MomentForm::Four;
  static Check check(std::uint64_t n);
  static double value(const FourMoments& m, double) { return moment_skewness(m); }
};
struct Kurtosis {
  static constexpr MomentForm kForm = MomentForm::Four;
  static Check check(std::uint64_t n);
  static double value(const FourMoments& m, double) { return moment_kurtosis(m); }
};

}  // namespace moment_rules

using StdDev = MomentStatistic<moment_rules::StdDev>;
using Variance = MomentStatistic<moment_rules::Variance>;
using ZScore = MomentStatistic<moment_rules::ZScore>;
using CoefficientOfVariation = MomentStatistic<moment_rules::CoefficientOfVariation>;
using Skewness = MomentStatistic<moment_rules::Skewness>;
using Kurtosis = MomentStatistic<moment_rules::Kurtosis>;

// The Jarque-Bera normality statistic of the last n closes, in two passes
// over the window on every close.
class JarqueBera {
 public:
  // Period 0, then a period above MAX_PERIOD, then a period below 4.
  static std::expected<JarqueBera, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit JarqueBera(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

// The lag autocorrelation of the last `period` closes. The period has no
// upper bound: storage grows with the closes.
class Autocorrelation {
 public:
  // Lag 0, then lag >= period.
  static std::expected<Autocorrelation, core::IndicatorError> create(std::uint64_t period, std::uint64_t lag);

  std::optional<double> update(double x);

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  const RingWindow& window() const noexcept { return window_; }

 private:
  Autocorrelation(std::uint64_t period, std::uint64_t lag) : window_(period), lag_(lag) {}
  RingWindow window_;
  std::uint64_t lag_;
};

}  // namespace velmor::indicators
