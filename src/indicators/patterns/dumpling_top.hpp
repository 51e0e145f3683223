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
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/growing_deque.hpp"

namespace velmor::indicators {

// The last n closes, the oldest of them, and their highest (Top) or lowest
// close with where its earliest occurrence sits, from a monotonic queue.
template <bool Top>
class RoundedTurnWindow {
 public:
  explicit RoundedTurnWindow(std::uint64_t n) : closes_(n) {}

  // Takes a finite close; true once n are held.
  bool push(double close) {
    const std::uint64_t seq = pushed_++;
    closes_.push(close);
    // One push moves the window by one: at most the front leaves.
    if (!extremes_.empty() && seq - extremes_.front().seq >= closes_.capacity()) extremes_.pop_front();
    // A close leaves only for a strictly more extreme later one, so the
    // front is the earliest of equal extremes.
    while (!extremes_.empty() && beyond(close, extremes_.back().value)) extremes_.pop_back();
    extremes_.push_back({seq, close});
    return closes_.full();
  }

  double first() const noexcept { return closes_.oldest(); }
  double extreme() const noexcept { return extremes_.front().value; }
  // Whether the extreme's index (0 the oldest, n - 1 the newest) lies in
  // [n / 4, n - n / 4).
  bool extreme_in_middle() const noexcept {
    const std::uint64_t n = closes_.capacity();
    const std::uint64_t index = n - pushed_ + extremes_.front().seq;
    return index >= n / 4 && index < n - n / 4;
  }

  std::uint64_t period() const noexcept { return closes_.capacity(); }

 private:
  static bool beyond(double a, double b) noexcept { return Top ? a > b : a < b; }

  struct Entry {
    std::uint64_t seq;
    double value;
  };
  RingWindow closes_;
  GrowingDeque<Entry> extremes_;
  std::uint64_t pushed_ = 0;
};

class DumplingTop {
 public:
  // Period below 5, then above MAX_PERIOD, are refused.
  static std::expected<DumplingTop, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c) {
    if (!window_.push(c.close)) return std::nullopt;
    const bool top = c.close < window_.first() && window_.extreme_in_middle() && c.close < window_.extreme();
    return top ? -1.0 : 0.0;
  }
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit DumplingTop(std::uint64_t n) : window_(n) {}
  RoundedTurnWindow<true> window_;
};

}  // namespace velmor::indicators
