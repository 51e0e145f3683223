#pragma once
// The polarized fractal efficiency: the straight-line distance over n bars
// against the length of the bar-to-bar path, signed by the direction, in
// percent, smoothed by an exponential average of period m.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"
#include "indicators/ring_window.hpp"

namespace velmor::indicators {

class PolarizedFractalEfficiency {
 public:
  static std::expected<PolarizedFractalEfficiency, core::IndicatorError> create(std::uint64_t n, std::uint64_t m);

  std::optional<double> update(double x);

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
};

}  // namespace velmor::indicators
