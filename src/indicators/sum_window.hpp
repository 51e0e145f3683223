#pragma once
// A window of the last `capacity` values with a running sum that is only
// ever added to and subtracted from. One overflowing term would leave such a
// sum infinite or NaN for good, so while it is not finite it is recomputed
// from the window (oldest first, from -0.0) on every push: values recover
// once the term has left the window, and stay bit for bit the running sum's
// while it is finite.
#include <cmath>
#include <cstdint>

#include "indicators/ring_window.hpp"

namespace velmor::indicators {

class SumWindow {
 public:
  explicit SumWindow(std::uint64_t capacity) : ring_(capacity) {}

  // The oldest value leaves first (subtracted), then x enters:
  // sum = x + (sum - oldest).
  void push(double x) {
    if (auto old = ring_.push(x)) sum_ = sum_ - *old;
    sum_ = x + sum_;
    if (!std::isfinite(sum_)) resum();
  }

  // x enters first, then the oldest leaves: sum = (x + sum) - oldest.
  void push_then_evict(double x) {
    const bool evicts = ring_.full();
    const double old = evicts ? ring_.oldest() : 0.0;
    ring_.push(x);
    sum_ = x + sum_;
    if (evicts) sum_ = sum_ - old;
    if (!std::isfinite(sum_)) resum();
  }

  double sum() const noexcept { return sum_; }
  std::uint64_t size() const noexcept { return ring_.size(); }
  bool full() const noexcept { return ring_.full(); }
  const RingWindow& values() const noexcept { return ring_; }

 private:
  void resum() {
    double s = -0.0;
    ring_.for_each([&s](double v) { s += v; });
    sum_ = s;
  }

  RingWindow ring_;
  double sum_ = 0.0;
};

}  // namespace velmor::indicators
