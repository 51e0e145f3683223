/*
 * Builds and steps the Schaff trend cycle, and builds the Elder impulse system. Stc::update turns
 * each finite close into a MACD value and pushes it into a window. It takes a stochastic of that
 * value over the window and smooths it, then repeats the stochastic and smoothing over a second
 * window of the smoothed values. ElderImpulse::create checks the trend period itself and leaves
 * the MACD periods to MacdHistogram::create.
 */
#include "indicators/close/macd_oscillators.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

// Where v lies between the window's extremes, 0 to 100; 0 without a range.
double stochastic(const WindowExtremes& w, double v) {
  const double lo = w.min();
  const double hi = w.max();
  // A flat window (hi == lo) gives 0 instead of dividing by zero; e.g. lo 2, hi 6, v 5 gives 75.
  return hi > lo ? ((v - lo) * 100.0) / (hi - lo) : 0.0;
}

// (k - d) * factor + d, each operation rounded; the first k is taken as is.
double smooth(std::optional<double>& d, double k, double factor) {
  // The first call seeds d with k, so smoothing starts at the raw stochastic; with factor 1 every
  // call just returns k.
  d = d ? (k - *d) * factor + *d : k;
  return *d;
}

}  // namespace

std::expected<Stc, core::IndicatorError> Stc::create(std::uint64_t fast, std::uint64_t slow, std::uint64_t cycle,
                                                     double factor) {
  // Errors come in this order: a zero period, fast >= slow, a bad factor, then fast or slow above
  // MAX_PERIOD. The cycle is never checked against the maximum.
  if (auto ok = check_nonzero({fast, slow, cycle}); !ok) return std::unexpected(ok.error());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("STC fast period must be strictly less than slow"));
  // Written as a negated range test so that a NaN factor also fails.
  if (!(factor > 0.0 && factor <= 1.0))
    return std::unexpected(core::IndicatorError::invalid_period("STC factor must be a finite value in (0, 1]"));
  if (auto ok = check_max({fast, slow}); !ok) return std::unexpected(ok.error());
  return Stc(fast, slow, cycle, factor);
}

std::uint64_t Stc::warm_up() const noexcept {
  // slow + 2 cycle - 2, saturating: the cycle length is not bounded.
  return core::sat_add(slow_n_, core::sat_mul(2, cycle_ - 1));
}

std::optional<double> Stc::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const auto f = fast_.update(x);
  const auto s = slow_.update(x);
  if (!f || !s) return std::nullopt;
  const double macd = *f - *s;
  macd_.push(macd);
  // Each stage waits until its window has taken cycle values, so output begins only once both
  // windows have filled.
  if (macd_.pushed() < cycle_) return std::nullopt;
  const double d1 = smooth(d1_, stochastic(macd_, macd), factor_);
  stage_.push(d1);
  if (stage_.pushed() < cycle_) return std::nullopt;
  const double d2 = smooth(d2_, stochastic(stage_, d1), factor_);
  // Only the returned value is clamped; d2_ keeps the smoothed value, which second_stage reads.
  if (d2 < 0.0) return 0.0;
  if (d2 > 100.0) return 100.0;
  return d2;
}

std::expected<ElderImpulse, core::IndicatorError> ElderImpulse::create(std::uint64_t trend, std::uint64_t fast,
                                                                       std::uint64_t slow, std::uint64_t signal) {
  if (auto ok = check_period(trend); !ok) return std::unexpected(ok.error());
  auto histogram = MacdHistogram::create(fast, slow, signal);
  if (!histogram) return std::unexpected(histogram.error());
  return ElderImpulse(trend, std::move(*histogram));
}

std::uint64_t ElderImpulse::warm_up() const noexcept {
  // The extra bar is needed because update compares each line with its previous value before it
  // answers.
  return std::max(trend_.period(), histogram_.warm_up()) + 1;
}

}  // namespace velmor::indicators
