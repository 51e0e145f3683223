#pragma once
// The last n values kept twice: in arrival order and ascending by IEEE
// total order, with the interpolated quantile and the median of the sorted
// values. Equal keys mean identical bits, so the sorted list is exactly a
// stable sort of the window by the total-order key; -0.0 sorts before +0.0.
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <expected>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// Over values sorted ascending (at least one): the value at q * (L - 1),
// interpolated between its neighbours without a fused multiply-add.
double window_quantile(std::span<const double> s, double q);
// The middle value, or the overflow-safe midpoint of the two middle values.
double window_median(std::span<const double> s);

// The k-th smallest (from 0) of |v - centre| over values sorted ascending,
// k < size: the entry k of the ascending list sorted_abs_deviations builds,
// found by bisection over the two runs that fan out from the centre instead
// of merging them. Equal deviations are bit-identical, so it is that entry's
// exact value.
double nth_abs_deviation(std::span<const double> s, double centre, std::size_t k);
// The median of |v - centre| by the median rule above.
double median_abs_deviation(std::span<const double> s, double centre);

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

// A type that reads its sorted window once it is full. Rule gives
// `double value(const SortedWindow&)` (may keep scratch space).
template <class Rule>
class SortedScan {
 public:
  explicit SortedScan(SortedWindow w, Rule r = {}) : window_(std::move(w)), rule_(std::move(r)) {}

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!window_.push(x)) return std::nullopt;
    return rule_.value(window_);
  }
  std::uint64_t warm_up() const noexcept { return window_.period(); }
  const SortedWindow& window() const noexcept { return window_; }

 protected:
  SortedWindow window_;
  Rule rule_;
};

}  // namespace velmor::indicators
