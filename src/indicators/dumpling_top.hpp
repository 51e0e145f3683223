#pragma once
// Rounded turns over the last n closes: "DumplingTop" gives -1 when the
// highest close sits in the middle half of the window and the newest close
// is below it and below the oldest close; "FryPanBottom" (its own file) is
// the mirror image. Both share the window below.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/ring_window.hpp"
#include "indicators/window_extremes.hpp"

namespace velmor::indicators {

// The last n closes, their oldest, and their highest and lowest with where
// the earliest of equal extremes sits.
class RoundedTurnWindow {
 public:
  explicit RoundedTurnWindow(std::uint64_t n) : closes_(n), extremes_(n) {}

  // Takes a finite close; true once n are held.
  bool push(double close) {
    closes_.push(close);
    extremes_.push(close);
    return closes_.full();
  }

  double first() const noexcept { return closes_.oldest(); }
  double highest() const noexcept { return extremes_.max(); }
  double lowest() const noexcept { return extremes_.min(); }
  // Whether the extreme's index (0 the oldest, n - 1 the newest) lies in
  // [n / 4, n - n / 4).
  bool highest_in_middle() const noexcept { return in_middle(extremes_.max_age()); }
  bool lowest_in_middle() const noexcept { return in_middle(extremes_.min_age()); }

  std::uint64_t period() const noexcept { return closes_.capacity(); }

 private:
  bool in_middle(std::uint64_t age) const noexcept {
    const std::uint64_t n = closes_.capacity();
    const std::uint64_t index = n - 1 - age;
    return index >= n / 4 && index < n - n / 4;
  }

  RingWindow closes_;
  WindowExtremes extremes_;
};

class DumplingTop {
 public:
  // Period below 5, then above MAX_PERIOD, are refused.
  static std::expected<DumplingTop, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c) {
    if (!window_.push(c.close)) return std::nullopt;
    const bool top = c.close < window_.first() && window_.highest_in_middle() && c.close < window_.highest();
    return top ? -1.0 : 0.0;
  }
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit DumplingTop(std::uint64_t n) : window_(n) {}
  RoundedTurnWindow window_;
};

}  // namespace velmor::indicators
