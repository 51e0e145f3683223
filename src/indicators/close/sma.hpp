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
#include "indicators/framework/sum_window.hpp"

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
    window_.push(x);
    if (window_.full()) return window_.sum() / divisor_;
    return std::nullopt;
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  std::uint64_t period() const noexcept { return window_.capacity(); }
  // Slots allocated so far: the ring grows with the inputs up to n.
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  ValueSumWindow<> window_;  // re-summed every 16 n inputs
  double divisor_;           // n as a float
};

}  // namespace velmor::indicators
