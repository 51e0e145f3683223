#pragma once
// The detrended price oscillator: the close n/2 + 1 bars back less the mean
// of the last n closes. The running sum is rebuilt exactly every n closes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class Dpo {
 public:
  static std::expected<Dpo, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    // The window keeps width + 1 slots, so the append below drops the oldest
    // only once width + 1 are held: the drop after the previous append.
    closes_.push(x);
    sum_ = x + sum_;
    ++since_resum_;
    if (closes_.size() > n_) sum_ = sum_ - closes_.before_newest(n_);
    if (since_resum_ == n_) resum();
    if (held() < width_) return std::nullopt;
    const double v = closes_.before_newest(shift_) - sum_ / divisor_;
    last_ = v;
    return v;
  }

  // max(n, n/2 + 2): the shifted close and a full average both exist.
  std::uint64_t warm_up() const noexcept { return width_; }
  std::uint64_t shift() const noexcept { return shift_; }
  std::optional<double> last_value() const noexcept { return last_; }
  double running_sum() const noexcept { return sum_; }

 private:
  explicit Dpo(std::uint64_t n);

  // Rebuilds the running sum from the last n closes held, oldest first.
  void resum();

  // Held window length: at most width() closes after each update.
  std::uint64_t held() const noexcept { return std::min(closes_.size(), width_); }

  std::optional<double> last_;
  // One slot beyond the width: right after an append the close leaving the
  // average may still be needed.
  RingWindow closes_;
  std::uint64_t n_;
  std::uint64_t shift_;
  std::uint64_t width_;
  double sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
  double divisor_;
};

}  // namespace velmor::indicators
