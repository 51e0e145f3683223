#pragma once
// The exponential average: the plain mean of the first n inputs, then one
// fused step per input. A non-finite input is skipped.
#include <cmath>
#include <cstdint>
#include <optional>

#include <expected>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
#include "indicators/seeded_ema.hpp"

namespace velmor::indicators {

class Ema {
 public:
  // n must already be checked (non-zero, within MAX_PERIOD).
  explicit Ema(std::uint64_t n) : ema_(n) {}
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Ema, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Ema(n);
  }

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    return ema_.update(x);
  }

  std::uint64_t warm_up() const { return ema_.period; }
  std::uint64_t period() const { return ema_.period; }
  double alpha() const { return ema_.alpha; }
  double beta() const { return ema_.beta; }
  double value() const { return ema_.value; }
  bool ready() const { return ema_.seeded; }

 private:
  SeededEma ema_;
};

}  // namespace velmor::indicators
