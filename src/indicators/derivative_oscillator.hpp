#pragma once
// The derivative oscillator: the RSI smoothed by two exponential averages,
// less the simple average of that double-smoothed line.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"
#include "indicators/sma.hpp"
#include "indicators/wilder.hpp"

namespace velmor::indicators {

class DerivativeOscillator {
 public:
  static std::expected<DerivativeOscillator, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1,
                                                                          std::uint64_t p2, std::uint64_t p3);

  std::optional<double> update(double x) {
    const auto r = rsi_.update(x);
    if (!r || !std::isfinite(*r)) return std::nullopt;
    const auto s1 = first_.update(*r);
    if (!s1 || !std::isfinite(*s1)) return std::nullopt;
    const auto s2 = second_.update(*s1);
    if (!s2) return std::nullopt;
    const auto g = signal_.update(*s2);
    if (!g) return std::nullopt;
    return *s2 - *g;
  }

  // p0 + p1 + p2 + p3 - 2, fixed at construction.
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  DerivativeOscillator(const Rsi& rsi, std::uint64_t p1, std::uint64_t p2, Sma signal, std::uint64_t warm_up)
      : rsi_(rsi), first_(p1), second_(p2), signal_(std::move(signal)), warm_up_(warm_up) {}

  Rsi rsi_;
  Ema first_;
  Ema second_;
  Sma signal_;
  std::uint64_t warm_up_;
};

}  // namespace velmor::indicators
