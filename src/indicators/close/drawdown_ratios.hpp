#pragma once
// Drawdown measures of the closes read as price levels (AverageDrawdown,
// MaxDrawdown, PainIndex, UlcerIndex, RecoveryFactor) and drawdown-based
// ratios of the closes read as one period's returns (MartinRatio,
// CalmarRatio, SterlingRatio, BurkeRatio, KRatio). Nothing is annualised.
#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/value_window.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

// Drawdown episodes of a series walked in order: a value at or above the
// running peak sets the peak and ends any open episode; a value below it
// opens one (peak H, trough T) or deepens the open one's trough. Comparisons
// are plain, so a NaN value changes nothing.
class DrawdownEpisodes {
 public:
  explicit DrawdownEpisodes(double peak) : peak_(peak) {}

  // done(H, T) is called for each episode as it ends.
  template <class Done>
  void step(double v, Done&& done) {
    if (v >= peak_) {
      if (open_) {
        open_ = false;
        done(high_, trough_);
      }
      peak_ = v;
    } else if (v < peak_) {
      if (!open_) {
        open_ = true;
        high_ = peak_;
        trough_ = v;
      } else if (v < trough_) {
        trough_ = v;
      }
    }
  }
  // An episode still open at the end counts as ending there.
  template <class Done>
  void finish(Done&& done) {
    if (open_) {
      open_ = false;
      done(high_, trough_);
    }
  }

 private:
  double peak_;
  double high_ = 0.0;
  double trough_ = 0.0;
  bool open_ = false;
};

// Mean depth of the window's drawdown episodes whose peak is positive.
struct AverageDrawdownRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
// Mean relative distance below the running peak, over all n values.
struct PainIndexRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
// Deepest relative decline inside the window.
struct MaxDrawdownRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
// Mean return over the root mean square of the percent drawdowns.
struct MartinRatioRule {
  static Check check(std::uint64_t n) { return check_min_period(n, 2, "martin ratio needs period >= 2"); }
  double value(const RingWindow& w) const;
};
// Mean return over the mean episode depth of the compounded equity.
struct SterlingRatioRule {
  static Check check(std::uint64_t n) { return check_min_period(n, 2, "sterling ratio needs period >= 2"); }
  double value(const RingWindow& w) const;
};
// Mean return over the root of the summed squared episode depths.
struct BurkeRatioRule {
  static Check check(std::uint64_t n) { return check_min_period(n, 2, "burke ratio needs period >= 2"); }
  double value(const RingWindow& w) const;
};
// Slope of the summed-return line over its standard error.
struct KRatioRule {
  static Check check(std::uint64_t n) { return check_min_period(n, 3, "k-ratio needs period >= 3"); }
  double value(const RingWindow& w);
  std::vector<double> cumulative;  // reused: sized once, on the first full window
};

using AverageDrawdown = WindowScan<AverageDrawdownRule>;
using PainIndex = WindowScan<PainIndexRule>;
using MaxDrawdown = WindowScan<MaxDrawdownRule>;
using MartinRatio = WindowScan<MartinRatioRule>;
using SterlingRatio = WindowScan<SterlingRatioRule>;
using BurkeRatio = WindowScan<BurkeRatioRule>;
using KRatio = WindowScan<KRatioRule>;

// Mean return over the largest drawdown of the compounded equity; the mean
// comes from a running sum.
class CalmarRatio {
 public:
  static std::expected<CalmarRatio, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return returns_.window().capacity(); }

 private:
  explicit CalmarRatio(RingWindow w) : returns_(std::move(w)) {}
  SummedWindow returns_;
};

// Root mean square of the percent drawdowns from the rolling n-bar high,
// over the last n of them.
class UlcerIndex {
 public:
  static std::expected<UlcerIndex, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return core::sat_sub(core::sat_add(n_, n_), 1); }

 private:
  explicit UlcerIndex(std::uint64_t n) : high_(n), squares_(RingWindow(n)), n_(n), divisor_(static_cast<double>(n)) {}

  WindowExtremes high_;
  SummedWindow squares_;
  std::uint64_t n_;
  double divisor_;
};

// Gain since the first close over the deepest drawdown seen since then.
class RecoveryFactor {
 public:
  static std::expected<RecoveryFactor, core::IndicatorError> create() { return RecoveryFactor(); }

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return core::warm_up_one(); }

 private:
  double first_ = 0.0;
  double peak_ = -std::numeric_limits<double>::infinity();
  double max_drawdown_ = 0.0;
  bool started_ = false;
};

}  // namespace velmor::indicators
