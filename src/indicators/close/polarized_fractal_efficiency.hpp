#pragma once
// The polarized fractal efficiency: the straight-line distance over n bars
// against the length of the bar-to-bar path, signed by the direction, in
// percent, smoothed by an exponential average of period m.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/averages.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class PolarizedFractalEfficiency {
 public:
  static std::expected<PolarizedFractalEfficiency, core::IndicatorError> create(std::uint64_t n, std::uint64_t m);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (prev_) {
      const double d = x - *prev_;
      // One bar is one unit of time wide.
      const double g = std::sqrt(std::fma(d, d, 1.0));
      segment_sum_ = segment_sum_ + g;
      if (const auto old = segments_.push(g)) segment_sum_ = segment_sum_ - *old;
      // Never re-summed while finite; an overflowing sum is taken again from
      // the window (RecountDue).
      recount_recovering(segments_, segment_due_, segment_sum_, [](double& s, double v) { s = s + v; });
    }
    prev_ = x;
    closes_.push(x);
    if (!closes_.full()) return std::nullopt;
    const double dist = x - closes_.oldest();
    const double sign = dist > 0.0 ? 100.0 : (dist < 0.0 ? -100.0 : 0.0);
    const double straight = std::sqrt(std::fma(dist, dist, n_squared_));
    const double e = (straight * sign) / segment_sum_;
    if (!std::isfinite(e)) return std::nullopt;
    return smooth_.update(e);
  }

  std::uint64_t warm_up() const noexcept { return n_ + m_; }
  double segment_sum() const noexcept { return segment_sum_; }

 private:
  PolarizedFractalEfficiency(std::uint64_t n, std::uint64_t m);

  std::optional<double> prev_;
  RingWindow closes_;
  RingWindow segments_;
  Ema smooth_;
  std::uint64_t n_;
  std::uint64_t m_;
  double n_squared_;  // n * n as floats, rounded once
  double segment_sum_ = 0.0;
  RecountDue segment_due_;
};

}  // namespace velmor::indicators
