#pragma once
// The vertical horizontal filter: the range of the last n closes over the
// sum of the last n absolute close-to-close changes.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class VerticalHorizontalFilter {
 public:
  static std::expected<VerticalHorizontalFilter, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    closes_.push(x);
    // Never re-summed while finite; an overflowing sum is taken again from
    // the window (RecountDue).
    if (prev_) changes_.push_recovering(std::fabs(x - *prev_));
    prev_ = x;
    if (closes_.pushed() < n_ || !changes_.full()) return std::nullopt;
    const double change_sum = changes_.sum();
    if (change_sum == 0.0) return 0.0;
    return (closes_.max() - closes_.min()) / change_sum;
  }

  // The change window fills one close after the closes window.
  std::uint64_t warm_up() const noexcept { return n_ + 1; }
  double change_sum() const noexcept { return changes_.sum(); }

 private:
  explicit VerticalHorizontalFilter(std::uint64_t n) : closes_(n), changes_(n), n_(n) {}

  std::optional<double> prev_;
  WindowExtremes closes_;  // the range of the last n closes
  ValueSumWindow<> changes_;  // the last n absolute changes
  std::uint64_t n_;
};

}  // namespace velmor::indicators
