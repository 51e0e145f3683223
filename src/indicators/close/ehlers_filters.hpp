#pragma once
// Short recursive filters of the close with coefficients fixed from their
// period: super smoother, highpass, decycler and its oscillator, roofing
// and bandpass filters, and the Laguerre RSI. Each answers from the first
// close on.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ehlers_steps.hpp"

namespace velmor::indicators {

class SuperSmoother {
 public:
  static std::expected<SuperSmoother, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x) { return step_.step(x); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit SuperSmoother(std::uint64_t n) : step_(static_cast<double>(n)) {}
  SuperSmootherStep step_;
};

// 0.0 for the first two closes. A period of 1 gives an unstable filter whose
// values grow without bound; it is kept as the recurrence defines it.
class HighpassFilter {
 public:
  static std::expected<HighpassFilter, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x) { return step_.step(x); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit HighpassFilter(std::uint64_t n) : step_(n) {}
  HighpassStep step_;
};

// The close less its highpass: the close itself for the first two closes.
class Decycler {
 public:
  static std::expected<Decycler, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x) { return x - step_.step(x); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit Decycler(std::uint64_t n) : step_(n) {}
  HighpassStep step_;
};

// The fast decycler less the slow one.
class DecyclerOscillator {
 public:
  static std::expected<DecyclerOscillator, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);
  std::optional<double> update(double x) {
    const double f = x - fast_.step(x);
    const double s = x - slow_.step(x);
    return f - s;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  DecyclerOscillator(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}
  HighpassStep fast_;
  HighpassStep slow_;
};

// A one-pole highpass of period p1 smoothed by a super smoother of period
// p0. p1 is not bounded: the state holds no window.
class RoofingFilter {
 public:
  static std::expected<RoofingFilter, core::IndicatorError> create(std::uint64_t lp_period, std::uint64_t hp_period);
  std::optional<double> update(double x) { return stage_.step(x); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  RoofingFilter(std::uint64_t lp, std::uint64_t hp) : stage_(lp, hp) {}
  RoofingStage stage_;
};

// A bandpass around period n with the given relative bandwidth: 0.0 for
// the first two closes.
class BandpassFilter {
 public:
  static std::expected<BandpassFilter, core::IndicatorError> create(std::uint64_t n, double bandwidth);
  std::optional<double> update(double x) { return step_.step(x); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit BandpassFilter(BandpassStep s) : step_(s) {}
  BandpassStep step_;
};

// The RSI of a four-stage Laguerre filter of the close, 0 to 100; 50.0 on
// the first close and whenever the stages agree.
class LaguerreRsi {
 public:
  static std::expected<LaguerreRsi, core::IndicatorError> create(double gamma);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit LaguerreRsi(double gamma) : g_(gamma), h_(1.0 - gamma) {}
  double g_;
  double h_;  // 1 - gamma
  LaguerreStages stages_;
  bool seeded_ = false;
};

}  // namespace velmor::indicators
