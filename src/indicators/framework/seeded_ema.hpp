#pragma once
// The exponential average that many bar and multi-output types embed: the
// plain mean of its first `period` inputs, then one fused step per input.
// It does not test its input; owners guard before stepping.
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmor::indicators {

struct SeededEma {
  // alpha = 2 / (period + 1); period must already be checked.
  explicit SeededEma(std::uint64_t n) : SeededEma(n, 2.0 / (static_cast<double>(n) + 1.0)) {}
  // A fixed weight, beta stored as 1 - alpha.
  SeededEma(std::uint64_t n, double a) : period(n), alpha(a), beta(1.0 - a) {}
  // Both weights fixed by the owner.
  SeededEma(std::uint64_t n, double a, double b) : period(n), alpha(a), beta(b) {}

  std::optional<double> update(double x) {
    if (seeded) {
      // beta * value is rounded first; the rest is one fused step.
      value = std::fma(alpha, x, beta * value);
      return value;
    }
    seed_sum += x;
    ++seed_count;
    if (seed_count != period) return std::nullopt;
    value = seed_sum / static_cast<double>(seed_count);
    seeded = true;
    return value;
  }

  std::uint64_t period;
  double alpha;
  double beta;
  double value = 0.0;
  double seed_sum = -0.0;
  std::uint64_t seed_count = 0;
  bool seeded = false;
};

}  // namespace velmor::indicators
