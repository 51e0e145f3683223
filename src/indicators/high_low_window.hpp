#pragma once
// The highest high and lowest low of the last n candles, kept with two
// monotonic queues so each push costs amortised constant time. Among equal
// extremes the newest one is kept (a later high >= an earlier one replaces
// it), so the age of the extreme is that of its latest occurrence.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmor::indicators {

// A double-ended queue in one buffer that grows as entries arrive, up to
// the most it ever holds at once; after that it never allocates.
template <class T>
class GrowingDeque {
 public:
  bool empty() const noexcept { return size_ == 0; }
  const T& front() const noexcept { return buf_[head_]; }
  const T& back() const noexcept { return buf_[wrap(head_ + size_ - 1)]; }
  void pop_front() noexcept {
    head_ = wrap(head_ + 1);
    --size_;
  }
  void pop_back() noexcept { --size_; }
  void push_back(const T& e) {
    if (size_ == buf_.size()) grow();
    buf_[wrap(head_ + size_)] = e;
    ++size_;
  }
  std::size_t allocated() const noexcept { return buf_.capacity(); }

 private:
  std::size_t wrap(std::size_t i) const noexcept { return i >= buf_.size() ? i - buf_.size() : i; }
  [[gnu::noinline, gnu::cold]] void grow() {
    std::vector<T> next(buf_.empty() ? 8 : buf_.size() * 2);
    for (std::size_t i = 0; i < size_; ++i) next[i] = buf_[wrap(head_ + i)];
    buf_ = std::move(next);
    head_ = 0;
  }

  std::vector<T> buf_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

class HighLowWindow {
 public:
  // n >= 1, checked by the owner.
  explicit HighLowWindow(std::uint64_t n) : n_(n) {}

  // Prices must be finite (a checked candle's).
  void push(double high, double low) {
    const std::uint64_t seq = pushed_++;
    // Entries n or more pushes old have left the window.
    while (!highs_.empty() && seq - highs_.front().seq >= n_) highs_.pop_front();
    while (!lows_.empty() && seq - lows_.front().seq >= n_) lows_.pop_front();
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
