#pragma once
// Wilder's average true range, embedded by the types that need an ATR.
// Seeded with the plain mean of the first n true ranges, then one fused
// multiply-add and a multiplication by the stored reciprocal per candle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/records.hpp"

namespace velmor::indicators {

// The larger of high - low and the two gaps to the previous close, the
// maxima taken in this order.
inline double true_range(const core::Candle& c, double prev_close) {
  return std::max(std::max(c.high - c.low, std::fabs(c.high - prev_close)), std::fabs(c.low - prev_close));
}

struct AtrState {
  // n must already be checked (1..=MAX_PERIOD).
  explicit AtrState(std::uint64_t period)
      : n(period), n_minus_1(static_cast<double>(period - 1)), inv_n(1.0 / static_cast<double>(period)) {}

  // c must have passed the candle check.
  std::optional<double> update(const core::Candle& c) {
    const double tr = prev_close ? true_range(c, *prev_close) : c.high - c.low;
    prev_close = c.close;
    if (seeded) {
      atr = std::fma(atr, n_minus_1, tr) * inv_n;
      return atr;
    }
    seed_sum += tr;
    ++seed_count;
    if (seed_count < n) return std::nullopt;
    atr = seed_sum / static_cast<double>(seed_count);
    seeded = true;
    return atr;
  }

  std::optional<double> prev_close;
  std::uint64_t n;
  double n_minus_1;
  double inv_n;
  double seed_sum = -0.0;
  std::uint64_t seed_count = 0;
  double atr = 0.0;
  bool seeded = false;
};

}  // namespace velmor::indicators
