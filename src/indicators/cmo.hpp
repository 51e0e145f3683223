#pragma once
// The Chande momentum oscillator core: 100 (gains - losses) / (gains +
// losses) over the last n close-to-close changes, from running sums. Vidya
// drives the same core with its own period.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ring_window.hpp"

namespace velmor::indicators {

class Cmo {
 public:
  static std::expected<Cmo, core::IndicatorError> create(std::uint64_t n);

  // From the (n + 1)-th finite input on; a non-finite input changes nothing.
  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double change = x - *prev_;
    prev_ = x;
    const double gain = change > 0.0 ? change : 0.0;
    const double loss = -change > 0.0 ? -change : 0.0;
    // The oldest pair leaves the running sums before the new one enters.
    if (const auto old = window_.push({gain, loss})) {
      gain_sum_ = gain_sum_ - old->gain;
      loss_sum_ = loss_sum_ - old->loss;
    }
    gain_sum_ = gain + gain_sum_;
    loss_sum_ = loss + loss_sum_;
    if (!window_.full()) return std::nullopt;
    const double total = gain_sum_ + loss_sum_;
    const double v = total == 0.0 ? 0.0 : ((gain_sum_ - loss_sum_) * 100.0) / total;
    last_ = v;
    return v;
  }

  std::uint64_t period() const noexcept { return n_; }
  std::uint64_t warm_up() const noexcept { return n_ + 1; }
  std::optional<double> last_value() const noexcept { return last_; }
  double gain_sum() const noexcept { return gain_sum_; }
  double loss_sum() const noexcept { return loss_sum_; }

 private:
  struct Change {
    double gain;
    double loss;
  };

  explicit Cmo(std::uint64_t n) : window_(n), n_(n) {}

  std::optional<double> prev_;
  std::optional<double> last_;
  BasicRing<Change> window_;
  std::uint64_t n_;
  double gain_sum_ = 0.0;
  double loss_sum_ = 0.0;
};

}  // namespace velmor::indicators
