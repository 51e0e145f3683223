/*
 * Holds the bar window as two flat vectors, candles plus one row of slots_ values per bar,
 * appended up to the capacity and then overwritten in place as a ring starting at head_.
 */
#include "backtest/history.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmor::backtest {

void History::reserve(std::size_t bars) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(capacity_, bars));
  candles_.reserve(n);
  values_.reserve(n * slots_);
}

void History::push(const core::Candle& c, std::span<const SlotValue> values) {
  if (values.size() != slots_) {
    std::fputs("history: a bar must carry one value per slot\n", stderr);
    std::abort();
  }
  if (size_ < capacity_) {
    candles_.push_back(c);
    values_.insert(values_.end(), values.begin(), values.end());
    size_ = candles_.size();
    return;
  }
  // Full: overwrite the oldest bar, which becomes the newest.
  candles_[head_] = c;
  // The new bar's values overwrite the head_ row of values_, the same physical bar that its candle
  // replaced.
  std::copy(values.begin(), values.end(), values_.begin() + static_cast<std::ptrdiff_t>(head_ * slots_));
  // With capacity 3, a fourth push overwrites physical 0 and moves head_ to 1, so logical index 0
  // then reads physical 1.
  head_ = head_ + 1 == size_ ? 0 : head_ + 1;
}

}  // namespace velmor::backtest
