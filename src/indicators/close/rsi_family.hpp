#pragma once
// Types built on the RSI core: FisherRsi, StochRsi and DerivativeOscillator.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/close/averages.hpp"
#include "indicators/close/sma.hpp"
#include "indicators/close/wilder.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

// The Fisher transform of the RSI rescaled to (-1, 1), clamped at +-0.999
// so the extremes stay finite.
class FisherRsi {
 public:
  static std::expected<FisherRsi, core::IndicatorError> create(std::uint64_t n) {
    auto rsi = Rsi::create(n);
    if (!rsi) return std::unexpected(rsi.error());
    return FisherRsi(*rsi, n);
  }

  std::optional<double> update(double x) {
    auto r = rsi_.update(x);
    if (!r) return std::nullopt;
    const double v = (*r + (-50.0)) / 50.0;
    double c = -0.999 > v ? -0.999 : v;
    if (0.999 < c) c = 0.999;
    return std::log((c + 1.0) / (1.0 - c)) * 0.5;
  }

  std::uint64_t warm_up() const noexcept { return period_ + 1; }
  const Rsi& rsi() const noexcept { return rsi_; }

 private:
  FisherRsi(const Rsi& rsi, std::uint64_t n) : rsi_(rsi), period_(n) {}

  Rsi rsi_;
  std::uint64_t period_;
};

// The stochastic of the RSI: where the latest RSI lies between the lowest
// and highest of the last p1 RSI values, 0 to 100.
class StochRsi {
 public:
  // p0 and p1 must be non-zero; p0 is bounded by the RSI, p1 is not (its
  // window grows only as RSI values arrive).
  static std::expected<StochRsi, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    auto r = rsi_.update(x);
    if (!r) return std::nullopt;
    extremes_.push(*r);
    if (extremes_.pushed() < p1_) return std::nullopt;
    const double hi = extremes_.max();
    const double lo = extremes_.min();
    const double range = hi - lo;
    const double v = range == 0.0 ? 50.0 : ((*r - lo) * 100.0) / range;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept;
  std::optional<double> last_value() const noexcept { return last_; }
  // RSI values taken into the window so far.
  std::uint64_t rsi_count() const noexcept { return extremes_.pushed(); }

 private:
  StochRsi(const Rsi& rsi, std::uint64_t p0, std::uint64_t p1) : rsi_(rsi), extremes_(p1), p0_(p0), p1_(p1) {}

  Rsi rsi_;
  std::optional<double> last_;
  WindowExtremes extremes_;  // over the last p1 RSI values
  std::uint64_t p0_;
  std::uint64_t p1_;
};

// The derivative oscillator: the RSI smoothed by two exponential averages,
// less the simple average of that double-smoothed line.
class DerivativeOscillator {
 public:
  static std::expected<DerivativeOscillator, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1,
                                                                          std::uint64_t p2, std::uint64_t p3);

  std::optional<double> update(double x) {
    const auto r = rsi_.update(x);
    if (!r || !std::isfinite(*r)) return std::nullopt;
    const auto s1 = first_.update(*r);
    if (!s1 || !std::isfinite(*s1)) return std::nullopt;
    const auto s2 = second_.update(*s1);
    if (!s2) return std::nullopt;
    const auto g = signal_.update(*s2);
    if (!g) return std::nullopt;
    return *s2 - *g;
  }

  // p0 + p1 + p2 + p3 - 2, fixed at construction.
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  DerivativeOscillator(const Rsi& rsi, std::uint64_t p1, std::uint64_t p2, Sma signal, std::uint64_t warm_up)
      : rsi_(rsi), first_(p1), second_(p2), signal_(std::move(signal)), warm_up_(warm_up) {}

  Rsi rsi_;
  Ema first_;
  Ema second_;
  Sma signal_;
  std::uint64_t warm_up_;
};

}  // namespace velmor::indicators
