#pragma once
// The highest high and lowest low of the last n candles in amortised
// constant time, two ways. Among equal extremes the newest counts (a later
// high >= an earlier one replaces it).
//  - HighLowWindow: the values only, from block prefix and suffix extremes
//    (no data-dependent branches: the fastest for the channel types);
//  - HighLowAges: also how many candles ago each extreme came, from two
//    monotonic queues.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "indicators/framework/growing_deque.hpp"

namespace velmor::indicators {

// The window is cut into blocks of n pushes. Its older part is a suffix of
// the previous block, whose suffix extremes are taken once that block is
// complete; its newer part is the current block's running prefix.
class HighLowWindow {
 public:
  // n >= 1, checked by the owner.
  explicit HighLowWindow(std::uint64_t n) : n_(n) {}

  // Prices must be finite (a checked candle's).
  void push(double high, double low) {
    if (pushed_ < n_) {
      fill(high, low);
    } else {
      highs_[pos_] = high;
      lows_[pos_] = low;
    }
    const bool block_start = pos_ == 0;
    prefix_high_ = block_start || high >= prefix_high_ ? high : prefix_high_;
    prefix_low_ = block_start || low <= prefix_low_ ? low : prefix_low_;
    ++pushed_;
    if (++pos_ == n_) {
      close_block();
      highest_ = prefix_high_;
      lowest_ = prefix_low_;
      return;
    }
    // The older part starts at the same position of the previous block.
    if (pushed_ > n_) {
      const double h = suffix_highs_[pos_];
      const double l = suffix_lows_[pos_];
      highest_ = prefix_high_ >= h ? prefix_high_ : h;
      lowest_ = prefix_low_ <= l ? prefix_low_ : l;
    }
  }

  bool full() const noexcept { return pushed_ >= n_; }
  std::uint64_t pushed() const noexcept { return pushed_; }
  std::uint64_t period() const noexcept { return n_; }

  // Valid once full.
  double highest() const noexcept { return highest_; }
  double lowest() const noexcept { return lowest_; }

  std::size_t allocated() const noexcept {
    return highs_.capacity() + lows_.capacity() + suffix_highs_.capacity() + suffix_lows_.capacity();
  }

 private:
  // Only while the first block fills: kept out of line.
  [[gnu::noinline, gnu::cold]] void fill(double high, double low) {
    highs_.push_back(high);
    lows_.push_back(low);
  }
  // Once per n pushes: the suffix extremes of the block just completed.
  void close_block() {
    pos_ = 0;
    if (suffix_highs_.size() != n_) {
      suffix_highs_.resize(n_);
      suffix_lows_.resize(n_);
    }
    double h = highs_[n_ - 1];
    double l = lows_[n_ - 1];
    suffix_highs_[n_ - 1] = h;
    suffix_lows_[n_ - 1] = l;
    for (std::size_t i = n_ - 1; i-- > 0;) {
      h = h >= highs_[i] ? h : highs_[i];
      l = l <= lows_[i] ? l : lows_[i];
      suffix_highs_[i] = h;
      suffix_lows_[i] = l;
    }
  }

  std::vector<double> highs_;  // the current block, by position
  std::vector<double> lows_;
  std::vector<double> suffix_highs_;  // the previous block's suffix extremes
  std::vector<double> suffix_lows_;
  std::uint64_t n_;
  std::uint64_t pushed_ = 0;
  std::uint64_t pos_ = 0;  // position in the current block
  double prefix_high_ = 0.0;
  double prefix_low_ = 0.0;
  double highest_ = 0.0;
  double lowest_ = 0.0;
};

class HighLowAges {
 public:
  // n >= 1, checked by the owner.
  explicit HighLowAges(std::uint64_t n) : n_(n) {}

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
