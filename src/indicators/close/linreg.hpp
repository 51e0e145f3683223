#pragma once
// Least-squares lines through the last n closes against their position in
// the window (0 the oldest): "LinearRegression", "LinRegSlope",
// "LinRegIntercept", "LinRegAngle", "Tsf", "RSquared", "Cfo" and
// "TsfOscillator" read one streaming state; "StandardError",
// "DetrendedStdDev" and "TrendStrengthIndex" recompute from the window.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/normal_equations.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The streaming state: sums of y - K, i (y - K) and (y - K)^2 about a shift
// K, rebuilt about the exact window mean every n values. Also the fit at
// the newest position as an indicator of its own.
class LinearRegression {
 public:
  explicit LinearRegression(std::uint64_t n);  // n in [2, MAX_PERIOD]

  // Below 2 with its text, then above MAX_PERIOD.
  static std::expected<LinearRegression, core::IndicatorError> create(std::uint64_t n);

  // The window step for a finite x; true once the window holds n values.
  bool step(double x);

  // The fitted line at the newest position once full; a non-finite input
  // gives nothing and changes nothing.
  std::optional<double> update(double x) {
    if (!std::isfinite(x) || !step(x)) return std::nullopt;
    return fit();
  }

  // Readings of a full window; slope and intercept are at the oldest position.
  double slope() const noexcept { return (sxy_ * nf_ - den_.sx * sy_) / den_.d; }
  double intercept(double b) const noexcept { return shift_ + (sy_ - den_.sx * b) / nf_; }
  double fit() const noexcept {
    const double b = slope();
    return (nf_ + (-1.0)) * b + intercept(b);
  }
  double forecast() const noexcept {
    const double b = slope();
    return nf_ * b + intercept(b);
  }
  double r_squared() const noexcept;

  std::uint64_t warm_up() const noexcept { return n_; }
  double shift() const noexcept { return shift_; }

 private:
  void recentre();

  RingWindow window_;
  double shift_ = 0.0;
  bool shift_set_ = false;
  double sy_ = 0.0;
  double sxy_ = 0.0;
  double syy_ = 0.0;
  std::uint64_t since_ = 0;
  std::uint64_t n_;
  double nf_;
  RegressionDenominator den_;
};

// One reading of the streaming state. Rule gives the checks and the value.
template <class Rule>
class RegressionReading {
 public:
  static std::expected<RegressionReading, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = Rule::check(n); !ok) return std::unexpected(ok.error());
    return RegressionReading(LinearRegression(n));
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x) || !state_.step(x)) return std::nullopt;
    return Rule::value(state_);
  }

  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }

 private:
  explicit RegressionReading(LinearRegression s) : state_(std::move(s)) {}
  LinearRegression state_;
};

// Percentage distance of the close from a fit: ((x - fit) * 100) / x. A
// zero close repeats the last value (nothing before the first), while the
// state still takes it.
template <class Rule>
class RegressionOscillator {
 public:
  static std::expected<RegressionOscillator, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = Rule::check(n); !ok) return std::unexpected(ok.error());
    return RegressionOscillator(LinearRegression(n));
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x) || !state_.step(x)) return std::nullopt;
    if (x == 0.0) return last_;
    last_ = ((x - Rule::value(state_)) * 100.0) / x;
    return last_;
  }

  std::uint64_t warm_up() const noexcept { return state_.warm_up(); }

 private:
  explicit RegressionOscillator(LinearRegression s) : state_(std::move(s)) {}
  std::optional<double> last_;
  LinearRegression state_;
};

namespace regression_rules {

// Below 2 with the type's text, then above MAX_PERIOD.
template <const std::string_view& Text>
struct MinTwo {
  static Check check(std::uint64_t n) { return check_min_period(n, 2, Text); }
};

inline constexpr std::string_view kSlopeText = "linear regression slope needs period >= 2";
inline constexpr std::string_view kInterceptText = "linear regression intercept needs period >= 2";
inline constexpr std::string_view kTsfText = "time series forecast needs period >= 2";
inline constexpr std::string_view kTsfOscText = "TSF oscillator needs period >= 2";
inline constexpr std::string_view kRSquaredText = "R² needs period >= 2";

struct Slope : MinTwo<kSlopeText> {
  static double value(const LinearRegression& s) { return s.slope(); }
};
struct Angle : MinTwo<kSlopeText> {
  static double value(const LinearRegression& s) { return std::atan(s.slope()) * 57.29577951308232; }
};
struct Intercept : MinTwo<kInterceptText> {
  static double value(const LinearRegression& s) { return s.intercept(s.slope()); }
};
struct Forecast : MinTwo<kTsfText> {
  static double value(const LinearRegression& s) { return s.forecast(); }
};
struct ForecastOscillator : MinTwo<kTsfOscText> {
  static double value(const LinearRegression& s) { return s.forecast(); }
};
struct RSquared : MinTwo<kRSquaredText> {
  static double value(const LinearRegression& s) { return s.r_squared(); }
};
// Zero, then above MAX_PERIOD, then 1.
struct FitOscillator {
  static Check check(std::uint64_t n);
  static double value(const LinearRegression& s) { return s.fit(); }
};

}  // namespace regression_rules

using LinRegSlope = RegressionReading<regression_rules::Slope>;
using LinRegAngle = RegressionReading<regression_rules::Angle>;
using LinRegIntercept = RegressionReading<regression_rules::Intercept>;
using Tsf = RegressionReading<regression_rules::Forecast>;
using RSquared = RegressionReading<regression_rules::RSquared>;
using Cfo = RegressionOscillator<regression_rules::FitOscillator>;
using TsfOscillator = RegressionOscillator<regression_rules::ForecastOscillator>;

// The residuals of a fresh fit of the window on every close: their standard
// error (n - 2 degrees of freedom) or their population deviation.
class DetrendedResiduals {
 public:
  enum class Divisor : std::uint8_t { DegreesOfFreedom, Count };

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 protected:
  DetrendedResiduals(std::uint64_t n, Divisor divisor) : window_(n), den_(n), divisor_(divisor) {}

 private:
  RingWindow window_;
  RegressionDenominator den_;
  Divisor divisor_;
};

class StandardError : public DetrendedResiduals {
 public:
  // Below 3, then above MAX_PERIOD.
  static std::expected<StandardError, core::IndicatorError> create(std::uint64_t n);

 private:
  explicit StandardError(std::uint64_t n) : DetrendedResiduals(n, Divisor::DegreesOfFreedom) {}
};

class DetrendedStdDev : public DetrendedResiduals {
 public:
  // Below 2, then above MAX_PERIOD.
  static std::expected<DetrendedStdDev, core::IndicatorError> create(std::uint64_t n);

 private:
  explicit DetrendedStdDev(std::uint64_t n) : DetrendedResiduals(n, Divisor::Count) {}
};

// The coefficient of determination of the window's fit, signed with the
// slope: -1 to 1.
class TrendStrengthIndex {
 public:
  // Zero, then above MAX_PERIOD, then 1.
  static std::expected<TrendStrengthIndex, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit TrendStrengthIndex(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

}  // namespace velmor::indicators
