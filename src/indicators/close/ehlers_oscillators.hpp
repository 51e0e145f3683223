#pragma once
// Cycle oscillators that normalise a filtered or windowed view of the
// close: cybernetic cycle, centre of gravity, correlation trend, Ehlers'
// stochastic, the even better sinewave, the Fisher and inverse Fisher
// transforms and the universal oscillator.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ehlers_steps.hpp"
#include "indicators/framework/normal_equations.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/seed_state.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

// The two-pole highpass of a 1-2-2-1 smoothing of the close; the first two
// values are a quarter of the close's second difference.
class CyberneticCycle {
 public:
  static std::expected<CyberneticCycle, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit CyberneticCycle(double alpha) : hp_(alpha) {}
  TwoPoleHighpass hp_;
  double x1_ = 0.0, x2_ = 0.0, x3_ = 0.0;  // closes 1, 2 and 3 bars back
  double s0_ = 0.0, s1_ = 0.0, s2_ = 0.0;  // the last three smoothed values
  double c1_ = 0.0, c2_ = 0.0;             // the last two cycle values
  std::uint8_t count_ = 0;                 // closes so far, up to 4
};

// Where the weight of the last n closes lies, newest weighted 1: O(n).
class CenterOfGravity {
 public:
  static std::expected<CenterOfGravity, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit CenterOfGravity(std::uint64_t n) : window_(n) {}
  RingWindow window_;
};

// The Pearson correlation of the last n closes with a rising line: O(n).
class CorrelationTrendIndicator {
 public:
  static std::expected<CorrelationTrendIndicator, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit CorrelationTrendIndicator(std::uint64_t n);
  RingWindow window_;
  double nf_;
  RegressionDenominator den_;
};

// A roofing filter (10 / 48) placed in the range of its last n values,
// -1 to 1, averaged with the value before.
class EhlersStochastic {
 public:
  static std::expected<EhlersStochastic, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit EhlersStochastic(std::uint64_t n) : roofing_(10, 48), extremes_(n), n_(n) {}
  RoofingStage roofing_;
  WindowExtremes extremes_;
  std::uint64_t n_;
  double prev_ = 0.0;
  bool has_prev_ = false;
};

// A one-pole highpass of period p0, super-smoothed with period p1, as its
// three-bar mean over the root of its three-bar mean square, -1 to 1.
class EvenBetterSinewave {
 public:
  static std::expected<EvenBetterSinewave, core::IndicatorError> create(std::uint64_t hp_period,
                                                                        std::uint64_t lp_period);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 3; }

 private:
  EvenBetterSinewave(std::uint64_t hp_period, std::uint64_t lp_period);
  SuperSmootherStep smoother_;
  double alpha1_;
  double gain_;  // midpoint(1, alpha1)
  double prev_close_ = 0.0;
  double hp_ = 0.0;
  double f1_ = 0.0, f2_ = 0.0;
  std::uint8_t outputs_ = 0;  // smoother outputs so far, up to 2
  bool has_prev_ = false;
};

// The Fisher transform of the close's place in its last n closes, smoothed
// and clamped short of +-1 so the logarithm stays finite.
class FisherTransform {
 public:
  static std::expected<FisherTransform, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return seed_.period; }

 private:
  explicit FisherTransform(SeedState s) : seed_(std::move(s)), extremes_(seed_.period) {}
  // last: the previous Fisher value; sum: the smoothed normalised value.
  // The extremes hold the window, so the seed window stays empty.
  SeedState seed_;
  WindowExtremes extremes_;
};

class InverseFisherTransform {
 public:
  static std::expected<InverseFisherTransform, core::IndicatorError> create(double scale);
  std::optional<double> update(double x) const { return std::tanh(x * scale_); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit InverseFisherTransform(double scale) : scale_(scale) {}
  double scale_;
};

// Half the two-bar change, super-smoothed, over its decaying peak.
class UniversalOscillator {
 public:
  static std::expected<UniversalOscillator, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 3; }

 private:
  explicit UniversalOscillator(std::uint64_t n) : smoother_(static_cast<double>(n)) {}
  SuperSmootherStep smoother_;
  double x1_ = 0.0, x2_ = 0.0;
  double peak_ = 0.0;
  std::optional<double> last_;
  std::uint8_t closes_ = 0;  // up to 2
};

}  // namespace velmor::indicators
