#pragma once
// The stochastic of the RSI: where the latest RSI lies between the lowest
// and highest of the last p1 RSI values, 0 to 100.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/window_extremes.hpp"
#include "indicators/wilder.hpp"

namespace velmor::indicators {

class StochRsi {
 public:
  // p0 and p1 must be non-zero; p0 is bounded by the RSI, p1 is not (its
  // window grows only as RSI values arrive).
  static std::expected<StochRsi, core::IndicatorError> create(std::uint64_t p0, std::uint64_t p1);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    auto r = rsi_.update(x);
    if (!r) return std::nullopt;
    extremes_.push(*r);
    if (extremes_.pushed() < p1_) return std::nullopt;
    const double hi = extremes_.max();
    const double lo = extremes_.min();
    const double range = hi - lo;
    const double v = range == 0.0 ? 50.0 : ((*r - lo) * 100.0) / range;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept;
  std::optional<double> last_value() const noexcept { return last_; }
  // RSI values taken into the window so far.
  std::uint64_t rsi_count() const noexcept { return extremes_.pushed(); }

 private:
  StochRsi(const Rsi& rsi, std::uint64_t p0, std::uint64_t p1) : rsi_(rsi), extremes_(p1), p0_(p0), p1_(p1) {}

  Rsi rsi_;
  std::optional<double> last_;
  WindowExtremes extremes_;  // over the last p1 RSI values
  std::uint64_t p0_;
  std::uint64_t p1_;
};

}  // namespace velmor::indicators
