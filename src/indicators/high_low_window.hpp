#pragma once
// The highest high and lowest low of the last n candles, kept with two
// monotonic queues so each push costs amortised constant time. Among equal
// extremes the newest one is kept (a later high >= an earlier one replaces
// it), so the age of the extreme is that of its latest occurrence.
#include <cstddef>
#include <cstdint>

#include "indicators/growing_deque.hpp"

namespace velmor::indicators {

class HighLowWindow {
 public:
  // n >= 1, checked by the owner.
  explicit HighLowWindow(std::uint64_t n) : n_(n) {}

  // Prices must be finite (a checked candle's).
  void push(double high, double low) {
    const std::uint64_t seq = pushed_++;
    // One push moves the window by one: at most the entry n pushes old
    // leaves each queue.
    if (!highs_.empty() && seq - highs_.front().seq >= n_) highs_.pop_front();
    if (!lows_.empty() && seq - lows_.front().seq >= n_) lows_.pop_front();
    while (!highs_.empty() && high >= highs_.back().value) highs_.pop_back();
    highs_.push_back({seq, high});
    while (!lows_.empty() && low <= lows_.back().value) lows_.pop_back();
    lows_.push_back({seq, low});
  }

  // Whether n candles have been pushed.
  bool full() const noexcept { return pushed_ >= n_; }
  std::uint64_t pushed() const noexcept { return pushed_; }
  std::uint64_t period() const noexcept { return n_; }

  // Valid once something was pushed.
  double highest() const noexcept { return highs_.front().value; }
  double lowest() const noexcept { return lows_.front().value; }
  // Pushes since the extreme's latest occurrence: 0 for the newest candle.
  std::uint64_t highest_age() const noexcept { return pushed_ - 1 - highs_.front().seq; }
  std::uint64_t lowest_age() const noexcept { return pushed_ - 1 - lows_.front().seq; }

  std::size_t allocated() const noexcept { return highs_.allocated() + lows_.allocated(); }

 private:
  struct Entry {
    std::uint64_t seq;
    double value;
  };
  GrowingDeque<Entry> highs_;
  GrowingDeque<Entry> lows_;
  std::uint64_t n_;
  std::uint64_t pushed_ = 0;
};

}  // namespace velmor::indicators
