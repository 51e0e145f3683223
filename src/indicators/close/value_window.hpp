#pragma once
// The window of the last n accepted values that many risk and order types
// keep, with its one checked constructor, a running sum over it, and the
// shape of a type that rescans the window on every full-window bar.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// Period 0, then a period above MAX_PERIOD, are refused; the window grows
// as values arrive.
inline std::expected<RingWindow, core::IndicatorError> value_window(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return RingWindow(n);
}

// The window of value_window with the sum of its values, recomputed from
// the window (oldest first, from 0.0) every n pushes, and on every push
// while it is not finite, so one huge value stops poisoning the sum once
// it has left the window.
class SummedWindow {
 public:
  explicit SummedWindow(const RingWindow& w) : sums_(w.capacity(), w.capacity(), 0.0) {}

  // True once the window holds n values.
  bool push(double x) {
    sums_.push_recovering(x);
    return sums_.full();
  }

  double sum() const noexcept { return sums_.sum(); }
  const RingWindow& window() const noexcept { return sums_.ring(); }

 private:
  ValueSumWindow<> sums_;
};

// A type that reads only its window, rescanning it on every bar once full.
// Rule gives `static Check check(n)` (the constructor's checks, in order)
// and `double value(const RingWindow&)` (may keep scratch space).
template <class Rule>
class WindowScan {
 public:
  static std::expected<WindowScan, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = Rule::check(n); !ok) return std::unexpected(ok.error());
    return WindowScan(RingWindow(n));
  }
  explicit WindowScan(RingWindow w, Rule r = {}) : window_(std::move(w)), rule_(std::move(r)) {}

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    return rule_.value(window_);
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  const RingWindow& window() const noexcept { return window_; }

 private:
  RingWindow window_;
  Rule rule_{};
};

// The checks of value_window, for rules that take them as they are.
struct PeriodChecks {
  static Check check(std::uint64_t n) { return check_period(n); }
};

}  // namespace velmor::indicators
