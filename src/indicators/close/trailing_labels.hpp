#pragma once
// Close-following trailing stops that flip when the close crosses them
// ("PercentageTrailingStop", "RenkoTrailingStop", "StepTrailingStop") and
// labels of the recent past ("RegimeLabel": -1 low, 0 normal, 1 high
// volatility; "TrendLabel": -1 falling, 0 flat, 1 rising).
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/rolling_moments.hpp"
#include "indicators/framework/sorted_window.hpp"

namespace velmor::indicators {

// A stop below the close while long, above it while short. Rule gives the
// candidate levels below (long) and above (short) a close.
template <class Rule>
class RatchetStop {
 public:
  static std::expected<RatchetStop, core::IndicatorError> create(double p) {
    if (auto ok = check_multiplier(p); !ok) return std::unexpected(ok.error());
    return RatchetStop(p);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!has_stop_) {
      stop_ = Rule::below(x, p_);
      has_stop_ = true;
      return stop_;
    }
    // Strict crossings; a NaN candidate leaves the stop as it is.
    if (long_) {
      if (stop_ > x) {
        long_ = false;
        stop_ = Rule::above(x, p_);
      } else {
        stop_ = core::nan_max(stop_, Rule::below(x, p_));
      }
    } else if (x > stop_) {
      long_ = true;
      stop_ = Rule::below(x, p_);
    } else {
      stop_ = core::nan_min(stop_, Rule::above(x, p_));
    }
    return stop_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
  bool is_long() const noexcept { return long_; }

 private:
  explicit RatchetStop(double p) : p_(p) {}

  double stop_ = 0.0;
  bool has_stop_ = false;
  double p_;
  bool long_ = true;
};

namespace stop_rules {
// p percent of the close away.
struct Percentage {
  static double distance(double x, double p) { return (std::fabs(x) * p) / 100.0; }
  static double below(double x, double p) { return x - distance(x, p); }
  static double above(double x, double p) { return x + distance(x, p); }
};
// The multiple of s below (c - s), or above (c + s).
struct Step {
  static double below(double x, double s) { return std::floor((x - s) / s) * s; }
  static double above(double x, double s) { return std::ceil((x + s) / s) * s; }
};
}  // namespace stop_rules

using PercentageTrailingStop = RatchetStop<stop_rules::Percentage>;
using StepTrailingStop = RatchetStop<stop_rules::Step>;

// A brick base that moves in whole bricks; the stop is one brick behind it.
class RenkoTrailingStop {
 public:
  static std::expected<RenkoTrailingStop, core::IndicatorError> create(double b) {
    if (auto ok = check_multiplier(b); !ok) return std::unexpected(ok.error());
    return RenkoTrailingStop(b);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!has_base_) {
      base_ = x;
      has_base_ = true;
      return x - b_;
    }
    if (long_) {
      if (base_ - b_ > x) {
        long_ = false;
        base_ = x;
        return x + b_;
      }
      const double k = std::floor((x - base_) / b_);
      if (k >= 1.0) base_ = base_ + k * b_;
      return base_ - b_;
    }
    if (x > base_ + b_) {
      long_ = true;
      base_ = x;
      return x - b_;
    }
    const double k = std::floor((base_ - x) / b_);
    if (k >= 1.0) base_ = base_ - k * b_;
    return base_ + b_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit RenkoTrailingStop(double b) : b_(b) {}

  double base_ = 0.0;
  bool has_base_ = false;
  double b_;
  bool long_ = true;
};

// Where the sample deviation of the last p0 log returns lies among the last
// p1 such deviations: below the lower quartile -1, above the upper 1.
class RegimeLabel {
 public:
  static std::expected<RegimeLabel, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return core::sat_add(returns_.period(), vols_.period()); }

 private:
  RegimeLabel(std::uint64_t p0, std::uint64_t p1) : returns_(p0), vols_(p1) {}

  double prev_ = 0.0;
  bool has_prev_ = false;
  TwoMoments returns_;
  SortedWindow vols_;
};

// The sign of the least-squares slope of the last n closes.
class TrendLabel {
 public:
  static std::expected<TrendLabel, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit TrendLabel(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

}  // namespace velmor::indicators
