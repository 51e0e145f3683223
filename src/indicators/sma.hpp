#pragma once
// The simple-average core: the mean of the last n inputs, kept as a running
// sum that is recomputed exactly from the window every 16 n updates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <vector>

#include "core/indicator.hpp"

namespace velmor::indicators {

class Sma {
 public:
  // n must lie in [1, MAX_PERIOD]; callers with an unchecked period use create.
  explicit Sma(std::uint64_t n);

  // Period 0 and periods above MAX_PERIOD are refused, in that order.
  static std::expected<Sma, core::IndicatorError> create(std::uint64_t n);

  // The window mean once n finite inputs are held; a non-finite input gives
  // nothing and changes nothing. Inline: it is the hot step of many types.
  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (count_ == period_) {
      double& slot = ring_[head_];
      const double old = slot;
      slot = x;
      sum_ = x + (sum_ - old);
    } else {
      append(x);  // head_ == count_ == ring_.size() while filling
      sum_ = x + sum_;
      ++count_;
    }
    if (++head_ == period_) head_ = 0;
    if (++since_resum_ == resum_every_) resum();
    if (count_ == period_) return sum_ / divisor_;
    return std::nullopt;
  }

  std::uint64_t warm_up() const noexcept { return period_; }
  std::uint64_t period() const noexcept { return period_; }
  // Slots allocated so far: the ring grows with the inputs up to n.
  std::size_t allocated() const noexcept { return ring_.capacity(); }

 private:
  // Recomputes the sum from the window, oldest first.
  void resum();
  // Only while filling: kept out of line so the steady path stays small.
  [[gnu::noinline, gnu::cold]] void append(double x) { ring_.push_back(x); }

  std::vector<double> ring_;  // grows to n values, then used as a ring
  std::uint64_t period_;
  std::uint64_t head_ = 0;   // next slot; the oldest one once full
  std::uint64_t count_ = 0;  // inputs held, at most n
  double sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
  std::uint64_t resum_every_;  // 16 n
  double divisor_;             // n as a float
};

}  // namespace velmor::indicators
