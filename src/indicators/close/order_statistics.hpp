#pragma once
// Statistics of the order of the last n closes (median absolute deviation,
// interquartile range, quantile, min-max scaling, percentile rank) and of
// their disorder (sample and Shannon entropy, the rescaled-range Hurst
// exponent).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sorted_window.hpp"
#include "indicators/close/value_window.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

// The median of the absolute deviations from the median (no scale factor).
struct MadRule {
  double value(const SortedWindow& w) const { return median_abs_deviation(w.sorted(), w.median()); }
};
class MedianAbsoluteDeviation : public SortedScan<MadRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<MedianAbsoluteDeviation, core::IndicatorError> create(std::uint64_t n);
};

// Upper minus lower quartile. Its constructor's window also serves the
// quartile bands.
struct IqrRule {
  double value(const SortedWindow& w) const { return w.quantile(0.75) - w.quantile(0.25); }
};
class RollingIqr : public SortedScan<IqrRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<RollingIqr, core::IndicatorError> create(std::uint64_t n);
};

struct QuantileRule {
  double q;
  double value(const SortedWindow& w) const { return w.quantile(q); }
};
class RollingQuantile : public SortedScan<QuantileRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<RollingQuantile, core::IndicatorError> create(std::uint64_t n, double q);
};

// Where the close lies between the window's low and high, 0 to 1.
class RollingMinMaxScaler {
 public:
  static std::expected<RollingMinMaxScaler, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    extremes_.push(x);
    if (extremes_.pushed() < n_) return std::nullopt;
    const double lo = extremes_.min();
    const double r = extremes_.max() - lo;
    return r > 0.0 ? (x - lo) / r : 0.5;
  }
  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit RollingMinMaxScaler(std::uint64_t n) : extremes_(n), n_(n) {}
  // Among equal extremes the oldest wins: a scan from the oldest value.
  WindowExtremes extremes_;
  std::uint64_t n_;
};

// The close's percent rank in the window, ties counted half; plain
// comparisons, so -0.0 equals +0.0 here.
struct PercentileRankRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
using RollingPercentileRank = WindowScan<PercentileRankRule>;

// -ln(A / B) over template matches of lengths m + 1 (A) and m (B) within a
// tolerance of r_factor standard deviations; every pair on every bar.
class SampleEntropy {
 public:
  static std::expected<SampleEntropy, core::IndicatorError> create(std::uint64_t n, std::uint64_t m, double r_factor);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  SampleEntropy(std::uint64_t n, std::uint64_t m, double r) : window_(n), m_(m), r_factor_(r) {}

  struct Start {
    double first;     // the template's first value
    std::size_t at;   // its start in the window
  };

  RingWindow window_;  // grows as closes arrive: a huge period costs nothing
  std::vector<double> scratch_;
  std::vector<Start> by_first_;  // the starts ordered by first value
  std::uint64_t m_;
  double r_factor_;
};

// Entropy in bits of the closes binned into `bins` equal slices of the
// window's range.
class ShannonEntropy {
 public:
  static std::expected<ShannonEntropy, core::IndicatorError> create(std::uint64_t n, std::uint64_t bins);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  ShannonEntropy(std::uint64_t n, std::uint64_t bins) : window_(n), bins_(bins) {}

  RingWindow window_;
  // The bin of each value, sorted to count the occupied bins in index
  // order without a histogram of `bins` counts.
  std::vector<std::uint64_t> scratch_;
  std::uint64_t bins_;
};

// The slope of log mean rescaled range against log chunk length, over 1 to
// `chunks` chunks of the window, clamped to [0, 1].
class HurstExponent {
 public:
  static std::expected<HurstExponent, core::IndicatorError> create(std::uint64_t n, std::uint64_t chunks);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  HurstExponent(std::uint64_t n, std::uint64_t chunks) : window_(n), chunks_(chunks) {}

  RingWindow window_;
  std::vector<double> scratch_;
  std::uint64_t chunks_;
};

}  // namespace velmor::indicators
