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
#include "indicators/adapter.hpp"
#include "indicators/ring_window.hpp"

namespace velmor::indicators {

// Period 0, then a period above MAX_PERIOD, are refused; the window grows
// as values arrive.
inline std::expected<RingWindow, core::IndicatorError> value_window(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return RingWindow(n);
}

// The window with the sum of its values, kept by subtracting the leaving
// value and adding the new one, and recomputed from the window (oldest
// first, from 0.0) every n pushes. A sum that overflowed is recomputed on
// every push until it is finite again, so one huge value stops poisoning
// the sum once it has left the window.
class SummedWindow {
 public:
  explicit SummedWindow(RingWindow w) : window_(std::move(w)) {}

  // True once the window holds n values.
  bool push(double x) {
    if (const auto old = window_.push(x)) sum_ = sum_ - *old;
    sum_ = x + sum_;
    if (++since_resum_ == window_.capacity()) {
      resum();
      since_resum_ = 0;
    } else if (!std::isfinite(sum_)) {
      resum();
    }
    return window_.full();
  }

  double sum() const noexcept { return sum_; }
  const RingWindow& window() const noexcept { return window_; }

 private:
  void resum() {
    double s = 0.0;
    window_.for_each([&s](double v) { s = s + v; });
    sum_ = s;
  }

  RingWindow window_;
  double sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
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
