#pragma once
// The Chande momentum oscillator core: 100 (gains - losses) / (gains +
// losses) over the last n close-to-close changes, from running sums. Vidya
// drives the same core with its own period.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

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
    // Never re-summed while finite: the values stay those of the running
    // sums. One that is not finite is taken again from the window, so an
    // overflowing change does not poison the rest of the run.
    window_.push_recovering({gain, loss});
    if (!window_.full()) return std::nullopt;
    const double g = window_.sum(0);
    const double l = window_.sum(1);
    const double total = g + l;
    const double v = total == 0.0 ? 0.0 : ((g - l) * 100.0) / total;
    last_ = v;
    return v;
  }

  std::uint64_t period() const noexcept { return n_; }
  std::uint64_t warm_up() const noexcept { return n_ + 1; }
  std::optional<double> last_value() const noexcept { return last_; }
  double gain_sum() const noexcept { return window_.sum(0); }
  double loss_sum() const noexcept { return window_.sum(1); }

 private:
  struct Change {
    double gain;
    double loss;
  };
  static std::array<double, 2> terms(const Change& c) { return {c.gain, c.loss}; }

  explicit Cmo(std::uint64_t n) : window_(n), n_(n) {}

  std::optional<double> prev_;
  std::optional<double> last_;
  SumWindow<Change, 2, &Cmo::terms> window_;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
