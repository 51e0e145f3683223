#pragma once
// The exponential average: the plain mean of the first n inputs, then one
// fused step per input.
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmor::indicators {

class Ema {
 public:
  // n must already be checked (non-zero, within MAX_PERIOD).
  explicit Ema(std::uint64_t n)
      : n_(n), alpha_(2.0 / (static_cast<double>(n) + 1.0)), beta_(1.0 - alpha_) {}

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (ready_) {
      // Only beta * value is rounded before the fused step.
      value_ = std::fma(alpha_, x, beta_ * value_);
      return value_;
    }
    seed_sum_ = x + seed_sum_;
    ++seed_count_;
    if (seed_count_ != n_) return std::nullopt;
    value_ = seed_sum_ / static_cast<double>(seed_count_);
    ready_ = true;
    return value_;
  }

  std::uint64_t period() const { return n_; }
  double alpha() const { return alpha_; }
  double beta() const { return beta_; }
  double value() const { return value_; }
  bool ready() const { return ready_; }

 private:
  std::uint64_t n_;
  double alpha_;
  double beta_;
  double value_ = 0.0;
  double seed_sum_ = -0.0;
  std::uint64_t seed_count_ = 0;
  bool ready_ = false;
};

}  // namespace velmor::indicators
