#pragma once
// Wilder smoothing cores: seeded with the plain mean of the first n
// observations, then new = (old (n - 1) + observation) / n. The two cores
// round that step differently, and the difference is part of their results.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/close/bollinger.hpp"

namespace velmor::indicators {

// The share of the first average in their sum, as 0 to 100; 50 when both are 0.
inline double ratio_index(double up, double down) {
  const double s = down + up;
  if (s == 0.0) return 50.0;
  return (up * 100.0) / s;
}

// Relative strength of closes, 0 to 100, smoothed with one fused
// multiply-add and a stored reciprocal.
class Rsi {
 public:
  explicit Rsi(std::uint64_t n);  // n in [1, MAX_PERIOD]

  // The checked constructor every RSI-based type shares: period 0, then a
  // period above MAX_PERIOD, are refused.
  static std::expected<Rsi, core::IndicatorError> create(std::uint64_t n);

  // From the (n + 1)-th finite input on; a non-finite input changes nothing.
  // Inline: it is the hot step of the whole RSI family.
  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double d = x - *prev_;
    prev_ = x;
    const double gain = d > 0.0 ? d : 0.0;
    const double loss = d < 0.0 ? -d : 0.0;
    if (seeded_) {
      avg_gain_ = std::fma(avg_gain_, weight_, gain) * reciprocal_;
      avg_loss_ = std::fma(avg_loss_, weight_, loss) * reciprocal_;
    } else if (!seed(gain, loss)) {
      return std::nullopt;
    }
    const double v = ratio_index(avg_gain_, avg_loss_);
    last_ = v;
    return v;
  }

  std::optional<double> last_value() const noexcept { return last_; }
  std::uint64_t period() const noexcept { return period_; }
  // The first input only primes: n + 1.
  std::uint64_t warm_up() const noexcept { return core::sat_add(period_, 1); }

 private:
  // Sums one of the first n moves; with the n-th the averages are their
  // means. False until then.
  bool seed(double gain, double loss);

  std::optional<double> last_;
  std::uint64_t period_;
  double weight_;      // n - 1
  double reciprocal_;  // 1 / n
  std::optional<double> prev_;
  // The seed sums accumulate the first n gains and losses in order.
  double gain_seed_ = -0.0;
  double loss_seed_ = -0.0;
  std::uint64_t seeds_ = 0;
  double avg_gain_ = 0.0;
  double avg_loss_ = 0.0;
  bool seeded_ = false;
};

// Relative volatility of closes, 0 to 100: the Wilder-smoothed window
// deviation on up closes against that on down closes.
class RviVolatility {
 public:
  explicit RviVolatility(std::uint64_t n);  // n in [2, MAX_PERIOD]

  // From the (2n - 1)-th finite input on; a non-finite input changes nothing.
  std::optional<double> update(double x);

  std::optional<double> last_value() const noexcept { return last_; }
  std::uint64_t period() const noexcept { return period_; }
  const ShiftedWindow& window() const noexcept { return window_; }

 private:
  std::optional<double> prev_;
  bool averaged_ = false;
  double avg_up_ = 0.0;
  double avg_down_ = 0.0;
  std::optional<double> last_;
  ShiftedWindow window_;
  double up_seed_ = -0.0;
  double down_seed_ = -0.0;
  std::uint64_t seeds_ = 0;
  std::uint64_t period_;
  double n_;          // n as a float
  double n_minus_1_;  // n + -1.0
};

}  // namespace velmor::indicators
