#pragma once
// The rule history window: the latest bars, oldest first, each with its
// candle and the values of the rule references resolved to slots.
//
// Storage grows as bars arrive and never beyond the capacity, so a huge
// look-back costs only what the run has actually stepped.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/records.hpp"

namespace velmor::backtest {

// One resolved reference at one bar: absent, or a float (possibly NaN).
struct SlotValue {
  double value = 0.0;
  bool present = false;
};

class History {
 public:
  History(std::uint64_t capacity, std::size_t slots) : capacity_(capacity == 0 ? 1 : capacity), slots_(slots) {}

  // Storage for up to `bars` bars (capped by the capacity), taken up front
  // when the caller knows how many bars it will step.
  void reserve(std::size_t bars);

  std::size_t size() const { return size_; }
  std::uint64_t capacity() const { return capacity_; }
  std::size_t slots() const { return slots_; }

  // Index 0 is the oldest bar held.
  const core::Candle& candle(std::size_t i) const { return candles_[physical(i)]; }
  const SlotValue& value(std::size_t i, std::size_t slot) const { return values_[physical(i) * slots_ + slot]; }

  // Appends a bar, dropping the oldest when the window is full.
  void push(const core::Candle& c, std::span<const SlotValue> values);

 private:
  std::size_t physical(std::size_t i) const {
    const std::size_t p = head_ + i;
    return p >= size_ ? p - size_ : p;
  }

  std::uint64_t capacity_;
  std::size_t slots_;
  std::size_t head_ = 0;  // physical index of the oldest bar once the window is full
  std::size_t size_ = 0;  // candles_.size(), kept apart: the rules ask for it at every operand
  std::vector<core::Candle> candles_;
  std::vector<SlotValue> values_;
};

}  // namespace velmor::backtest
