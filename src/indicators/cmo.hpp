#pragma once
// The Chande momentum oscillator core: 100 (gains - losses) / (gains +
// losses) over the last n close-to-close changes, from running sums. Vidya
// drives the same core with its own period.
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
  std::optional<double> update(double x);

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
