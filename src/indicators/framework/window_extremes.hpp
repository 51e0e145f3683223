#pragma once
// The largest and smallest of the last n values pushed, in constant
// amortised time. NaN values count towards the window but are never an
// extreme; among equal values (+0 and -0 included) the oldest is the
// extreme, so the result is exactly that of a scan from the oldest value
// that replaces the running maximum only by a strictly larger value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "indicators/framework/growing_deque.hpp"

namespace velmor::indicators {

class WindowExtremes {
 public:
  explicit WindowExtremes(std::uint64_t n) : n_(n) {}

  void push(double x) {
    ++pushed_;
    // Entries pushed n or more pushes ago have left the window.
    while (!high_.empty() && pushed_ - high_.front().seq >= n_) high_.pop_front();
    while (!low_.empty() && pushed_ - low_.front().seq >= n_) low_.pop_front();
    if (std::isnan(x)) return;
    // A value is dropped only once a strictly larger (smaller) later one
    // exists, so the front is the oldest of the equal extremes.
    while (!high_.empty() && high_.back().value < x) high_.pop_back();
    high_.push_back({pushed_, x});
    while (!low_.empty() && low_.back().value > x) low_.pop_back();
    low_.push_back({pushed_, x});
  }

  // -infinity (+infinity) while the window holds no value that is not NaN.
  double max() const noexcept {
    return high_.empty() ? -std::numeric_limits<double>::infinity() : high_.front().value;
  }
  double min() const noexcept {
    return low_.empty() ? std::numeric_limits<double>::infinity() : low_.front().value;
  }

  std::uint64_t pushed() const noexcept { return pushed_; }

 private:
  struct Entry {
    std::uint64_t seq;
    double value;
  };

  GrowingDeque<Entry> high_;
  GrowingDeque<Entry> low_;
  std::uint64_t n_;
  std::uint64_t pushed_ = 0;
};

}  // namespace velmor::indicators
