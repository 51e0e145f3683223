#pragma once
// The zero-lag average core: each input is de-lagged against the input lag
// bars back, lag = (n - 1) / 2 rounded down, and the result feeds a seeded
// exponential average of period n.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/seeded_ema.hpp"

namespace velmor::indicators {

class Zlema {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Zlema, core::IndicatorError> create(std::uint64_t n);

  // A non-finite input gives nothing and changes nothing.
  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    window_.push(x);
    if (!window_.full()) return std::nullopt;
    // The oldest held input is the one lag bars back; one fused step.
    const double d = std::fma(x, 2.0, -window_.oldest());
    if (!std::isfinite(d)) return std::nullopt;
    return ema_.update(d);
  }

  std::uint64_t period() const noexcept { return ema_.period; }
  std::uint64_t lag() const noexcept { return window_.capacity() - 1; }
  // Inputs before the first value: n + lag.
  std::uint64_t warm_up() const noexcept { return period() + lag(); }

 private:
  explicit Zlema(std::uint64_t n) : window_((n - 1) / 2 + 1), ema_(n) {}

  RingWindow window_;  // the last lag + 1 inputs
  SeededEma ema_;
};

}  // namespace velmor::indicators
