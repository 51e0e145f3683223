#pragma once
// Ehlers' empirical mode decomposition trend: a bandpass of bandwidth 0.1
// around period n, averaged over its last 2n values, from the 50th close.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/ehlers_steps.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class EmpiricalModeDecomposition {
 public:
  // The fraction is checked and kept; the value does not depend on it.
  static std::expected<EmpiricalModeDecomposition, core::IndicatorError> create(std::uint64_t n, double fraction);

  std::optional<double> update(double x) {
    const double bp = bandpass_.step(x);
    if (auto old = window_.push(bp)) sum_ = sum_ - *old;
    sum_ = bp + sum_;
    // An overflowed sum would never recover by subtraction: rebuild it from
    // the window, in the same order, when it is due (RecountDue).
    if (sum_due_(sum_, window_.capacity())) {
      sum_ = 0.0;
      window_.for_each([this](double v) { sum_ = v + sum_; });
    }
    if (counted_ < 50) ++counted_;
    if (!window_.full() || counted_ < 50) return std::nullopt;
    return sum_ / span_;
  }
  std::uint64_t warm_up() const noexcept { return std::max<std::uint64_t>(window_.capacity(), 50); }
  double fraction() const noexcept { return fraction_; }

 private:
  EmpiricalModeDecomposition(std::uint64_t n, double fraction, BandpassStep bandpass)
      : bandpass_(bandpass), window_(n * 2), span_(static_cast<double>(n * 2)), fraction_(fraction) {}

  BandpassStep bandpass_;
  RingWindow window_;  // the last 2n bandpass values
  double sum_ = 0.0;
  RecountDue sum_due_;
  double span_;  // 2n
  double fraction_;
  std::uint8_t counted_ = 0;  // closes so far, up to 50
};

}  // namespace velmor::indicators
