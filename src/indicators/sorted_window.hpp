#pragma once
// The last n values kept twice: in arrival order and ascending by IEEE
// total order, with the interpolated quantile and the median of the sorted
// values. Equal keys mean identical bits, so the sorted list is exactly a
// stable sort of the window by the total-order key; -0.0 sorts before +0.0.
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/ring_window.hpp"

namespace velmor::indicators {

// Over values sorted ascending (at least one): the value at q * (L - 1),
// interpolated between its neighbours without a fused multiply-add.
double window_quantile(std::span<const double> s, double q);
// The middle value, or the overflow-safe midpoint of the two middle values.
double window_median(std::span<const double> s);

class SortedWindow {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<SortedWindow, core::IndicatorError> create(std::uint64_t n);
  explicit SortedWindow(std::uint64_t n) : window_(n) {}

  // Appends x (the oldest leaving both orders once n are held); true once
  // the window holds n values. Any value, NaN included, finds its place by
  // its total-order key.
  bool push(double x);

  // Reads of the sorted values; the window holds at least one value.
  double quantile(double q) const { return window_quantile(sorted_, q); }
  double median() const { return window_median(sorted_); }

  std::span<const double> sorted() const noexcept { return sorted_; }
  const RingWindow& window() const noexcept { return window_; }
  bool full() const noexcept { return window_.full(); }
  std::uint64_t period() const noexcept { return window_.capacity(); }

  // For a caller that does not need the order for a while: advances the
  // arrival order only, leaving the sorted list stale until rebuild_order.
  bool push_arrival_only(double x) {
    window_.push(x);
    return window_.full();
  }
  // Sorts a fresh copy of the window.
  void rebuild_order();

 private:
  RingWindow window_;
  std::vector<double> sorted_;  // grows with the window
};

}  // namespace velmor::indicators
