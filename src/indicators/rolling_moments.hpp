#pragma once
// Running sums of the deviations of the last n values from a shift, and of
// their squares, re-centred on the exact window mean every n pushes: the
// mean and variance in constant time without the drift of plain running
// sums. The shift is the first value until the first re-centring.
#include <cmath>
#include <cstdint>

#include "indicators/ring_window.hpp"

namespace velmor::indicators {

class RollingMoments {
 public:
  explicit RollingMoments(std::uint64_t n) : window_(n) {}

  // True once the window holds n values. The caller passes finite values.
  bool push(double x) {
    if (const auto old = window_.push(x)) {
      const double d = *old - shift_;
      s1_ = s1_ - d;
      s2_ = s2_ - d * d;
    }
    if (!shift_set_) {
      shift_ = x;
      shift_set_ = true;
    }
    const double d = x - shift_;
    s1_ = s1_ + d;
    s2_ = d * d + s2_;
    if (++since_recentre_ == window_.capacity()) {
      recentre();
      since_recentre_ = 0;
    } else if (!std::isfinite(s1_) || !std::isfinite(s2_)) {
      // An overflowing deviation must not poison the sums after it leaves.
      resum();
    }
    return window_.full();
  }

  double shift() const noexcept { return shift_; }
  double s1() const noexcept { return s1_; }
  double s2() const noexcept { return s2_; }
  const RingWindow& window() const noexcept { return window_; }

 private:
  void recentre() {
    double sum = 0.0;
    window_.for_each([&sum](double v) { sum = sum + v; });
    shift_ = sum / static_cast<double>(window_.size());
    resum();
  }
  // The sums from the window about the current shift, oldest first.
  void resum() {
    double a = 0.0;
    double b = 0.0;
    window_.for_each([&](double v) {
      const double d = v - shift_;
      a = a + d;
      b = b + d * d;
    });
    s1_ = a;
    s2_ = b;
  }

  RingWindow window_;
  double shift_ = 0.0;
  double s1_ = 0.0;
  double s2_ = 0.0;
  std::uint64_t since_recentre_ = 0;
  bool shift_set_ = false;
};

}  // namespace velmor::indicators
