#pragma once
// The price momentum oscillator: ten times the smoothed one-bar percent
// change, smoothed again. Its averages start from their first input and
// blend with alpha = 2 / p.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"

namespace velmor::indicators {

// An exponential average seeded by one input, with alpha = 2 / p.
class PmoAverage {
 public:
  explicit PmoAverage(std::uint64_t p) : alpha_(2.0 / static_cast<double>(p)), beta_(1.0 - alpha_) {}

  double update(double x) {
    if (ready_) {
      value_ = std::fma(alpha_, x, beta_ * value_);
    } else {
      value_ = (x + -0.0) / 1.0;
      ready_ = true;
    }
    return value_;
  }

  double alpha() const noexcept { return alpha_; }

 private:
  double alpha_;
  double beta_;
  double value_ = 0.0;
  bool ready_ = false;
};

class Pmo {
 public:
  static std::expected<Pmo, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!prev_) {
      prev_ = x;
      return std::nullopt;
    }
    const double prev = *prev_;
    const double r = prev == 0.0 ? 0.0 : (x / prev + (-1.0)) * 100.0;
    prev_ = x;
    if (!std::isfinite(r)) return std::nullopt;
    const double s = 10.0 * first_.update(r);
    if (!std::isfinite(s)) return std::nullopt;
    return second_.update(s);
  }

  std::uint64_t warm_up() const noexcept { return core::warm_up_two(); }

 private:
  Pmo(std::uint64_t p0, std::uint64_t p1) : first_(p0), second_(p1) {}

  std::optional<double> prev_;
  PmoAverage first_;
  PmoAverage second_;
};

inline std::expected<Pmo, core::IndicatorError> Pmo::create(std::uint64_t p0, std::uint64_t p1) {
  if (auto ok = check_nonzero({p0, p1}); !ok) return std::unexpected(ok.error());
  if (p0 < 2 || p1 < 2)
    return std::unexpected(core::IndicatorError::invalid_period("PMO smoothing periods must be >= 2"));
  return Pmo(p0, p1);
}

}  // namespace velmor::indicators
