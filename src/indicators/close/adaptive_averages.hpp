#pragma once
// Averages whose smoothing adapts to the data or whose weights are not the
// plain ones: "Kama", "Alma", "Jma", "Frama", "Vidya", "HoltWinters",
// "MedianMa", "MidPoint", "SineWeightedMa", "GeometricMa".
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/cmo.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sorted_window.hpp"
#include "indicators/close/value_window.hpp"

namespace velmor::indicators {

// Efficiency-ratio smoothing between a fast and a slow constant.
class Kama {
 public:
  // No period is bounded: the window grows as closes arrive. A window
  // length n + 1 that cannot be represented is refused with MAX_PERIOD.
  static std::expected<Kama, core::IndicatorError> create(std::uint64_t n, std::uint64_t fast, std::uint64_t slow);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  Kama(std::uint64_t n, std::uint64_t fast, std::uint64_t slow)
      : window_(n + 1),
        fast_(2.0 / (static_cast<double>(fast) + 1.0)),
        slow_(2.0 / (static_cast<double>(slow) + 1.0)) {}

  std::optional<double> last_;
  RingWindow window_;  // n + 1 closes
  double fast_;
  double slow_;
};

// Gaussian weights centred at offset * (n - 1), oldest close first.
class Alma {
 public:
  static std::expected<Alma, core::IndicatorError> create(std::uint64_t n, double offset, double sigma);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  Alma(std::uint64_t n, double m, double den, double total) : window_(n), m_(m), den_(den), total_(total) {}
  static double raw_weight(double i, double m, double den) { return std::exp((-(i - m) * (i - m)) / den); }

  RingWindow window_;
  std::vector<double> weights_;  // made when the window first fills
  double m_;
  double den_;
  double total_;
};

// Three-stage adaptive filter with a phase-weighted middle stage.
class Jma {
 public:
  static std::expected<Jma, core::IndicatorError> create(std::uint64_t n, double phase, std::uint32_t power);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!has_last_) {
      e0_ = x;
      last_ = x;
      has_last_ = true;
      return x;
    }
    const double a = alpha_;
    e0_ = (e0_ * a) + (x * (1.0 - a));
    e1_ = (beta_ * e1_) + ((1.0 - beta_) * (x - e0_));
    e2_ = ((a * a) * e2_) + ((((e1_ * phase_ratio_) + e0_) - last_) * (1.0 - a)) * (1.0 - a);
    last_ = e2_ + last_;
    return last_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
  double alpha() const noexcept { return alpha_; }
  double beta() const noexcept { return beta_; }
  double phase_ratio() const noexcept { return phase_ratio_; }

 private:
  Jma(double beta, double alpha, double phase_ratio) : beta_(beta), alpha_(alpha), phase_ratio_(phase_ratio) {}

  double last_ = 0.0;
  bool has_last_ = false;
  double beta_;
  double alpha_;
  double phase_ratio_;
  double e0_ = 0.0;
  double e1_ = 0.0;
  double e2_ = 0.0;
};

// Smoothing from the fractal dimension of the window's two halves.
class Frama {
 public:
  static std::expected<Frama, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit Frama(std::uint64_t n) : window_(n), n_(static_cast<double>(n)), half_(n / 2) {}

  std::optional<double> last_;
  RingWindow window_;
  double n_;
  std::uint64_t half_;
};

// An exponential average whose constant scales with |CMO| / 100.
class Vidya {
 public:
  static std::expected<Vidya, core::IndicatorError> create(std::uint64_t p0, std::uint64_t m);

  std::optional<double> update(double x) {
    const auto c = cmo_.update(x);
    if (!c) return std::nullopt;
    const double k = (std::fabs(*c) / 100.0) * alpha_;
    const double prev = last_ ? *last_ : x;
    last_ = ((1.0 - k) * prev) + (x * k);
    return last_;
  }
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  Vidya(Cmo cmo, std::uint64_t p0, std::uint64_t m)
      : cmo_(std::move(cmo)), alpha_(2.0 / (static_cast<double>(p0) + 1.0)), warm_up_(core::sat_add(m, 1)) {}

  Cmo cmo_;
  std::optional<double> last_;
  double alpha_;
  std::uint64_t warm_up_;
};

// Level and trend, each smoothed exponentially.
class HoltWinters {
 public:
  static std::expected<HoltWinters, core::IndicatorError> create(double alpha, double beta);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (running_) {
      const double level = ((level_ + trend_) * (1.0 - alpha_)) + (x * alpha_);
      trend_ = ((1.0 - beta_) * trend_) + ((level - level_) * beta_);
      level_ = level;
      return trend_ + level_;
    }
    if (!has_first_) {
      first_ = x;
      has_first_ = true;
      return std::nullopt;
    }
    trend_ = x - first_;
    level_ = x;
    running_ = true;
    return trend_ + level_;
  }
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  HoltWinters(double alpha, double beta) : alpha_(alpha), beta_(beta) {}

  bool running_ = false;
  bool has_first_ = false;
  double level_ = 0.0;
  double trend_ = 0.0;
  double first_ = 0.0;
  double alpha_;
  double beta_;
};

// The median of the last n closes, kept sorted.
struct MedianRule {
  double value(const SortedWindow& w) const { return w.median(); }
};
class MedianMa : public SortedScan<MedianRule> {
 public:
  using SortedScan::SortedScan;
  static std::expected<MedianMa, core::IndicatorError> create(std::uint64_t n) {
    auto w = SortedWindow::create(n);
    if (!w) return std::unexpected(w.error());
    return MedianMa(std::move(*w));
  }
};

// Halfway between the window's highest and lowest close.
struct MidPointRule : PeriodChecks {
  double value(const RingWindow& w) const;
};
using MidPoint = WindowScan<MidPointRule>;

// Sine weights peaking mid-window.
class SineWeightedMa {
 public:
  static std::expected<SineWeightedMa, core::IndicatorError> create(std::uint64_t n) {
    auto w = value_window(n);
    if (!w) return std::unexpected(w.error());
    return SineWeightedMa(std::move(*w));
  }

  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit SineWeightedMa(RingWindow w) : window_(std::move(w)) {}

  RingWindow window_;
  std::vector<double> weights_;  // made when the window first fills
  double total_ = 0.0;
};

// The exponential of the mean logarithm; closes that are not positive are
// no input at all.
class GeometricMa {
 public:
  static std::expected<GeometricMa, core::IndicatorError> create(std::uint64_t n) {
    auto w = value_window(n);
    if (!w) return std::unexpected(w.error());
    return GeometricMa(std::move(*w));
  }

  std::optional<double> update(double x) {
    if (!(x > 0.0) || !std::isfinite(x)) return std::nullopt;
    if (!logs_.push(std::log(x))) return std::nullopt;
    return std::exp(logs_.sum() / n_);
  }
  std::uint64_t warm_up() const noexcept { return logs_.window().capacity(); }

 private:
  explicit GeometricMa(RingWindow w) : n_(static_cast<double>(w.capacity())), logs_(std::move(w)) {}

  double n_;
  SummedWindow logs_;  // re-summed exactly every n closes
};

}  // namespace velmor::indicators
