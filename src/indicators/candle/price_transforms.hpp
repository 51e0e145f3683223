#pragma once
// Parameterless transforms of one candle into one number: composite prices
// ("TypicalPrice", "WeightedClose", "MedianPrice", "AvgPrice"), range and
// body measures ("HighLowRange", "TrueRange", "CloseVsOpen", "BodySizePct",
// "WickRatio") and "BalanceOfPower". Every valid candle gives a value; a
// zero divisor gives 0.0. Only "TrueRange" remembers anything.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/atr_state.hpp"
#include "indicators/candle/cci.hpp"

namespace velmor::indicators {

// The shape every stateless transform shares: F maps a checked candle to
// its value.
template <double (*F)(const core::Candle&)>
class CandleTransform {
 public:
  static std::expected<CandleTransform, core::IndicatorError> create() { return CandleTransform(); }
  std::optional<double> update(const core::Candle& c) const { return F(c); }
  std::uint64_t warm_up() const noexcept { return 1; }
};

namespace transforms {

// q / d, or 0.0 when d is zero (either sign).
inline double ratio_or_zero(double q, double d) { return d == 0.0 ? 0.0 : q / d; }

inline double weighted_close(const core::Candle& c) { return ((c.close + c.close) + (c.high + c.low)) * 0.25; }
inline double median_price(const core::Candle& c) { return core::overflow_safe_midpoint(c.high, c.low); }
inline double avg_price(const core::Candle& c) { return (((c.open + c.high) + c.low) + c.close) * 0.25; }
inline double high_low_range(const core::Candle& c) { return ratio_or_zero(c.high - c.low, c.close); }
inline double close_vs_open(const core::Candle& c) { return ratio_or_zero(c.close - c.open, c.open); }
inline double body_size_pct(const core::Candle& c) {
  return ratio_or_zero(std::fabs(c.close - c.open), c.high - c.low);
}
// Upper wick less lower wick, over the range.
inline double wick_ratio(const core::Candle& c) {
  const double upper = c.high - std::max(c.open, c.close);
  const double lower = std::min(c.open, c.close) - c.low;
  return ratio_or_zero(upper - lower, c.high - c.low);
}
inline double balance_of_power(const core::Candle& c) { return ratio_or_zero(c.close - c.open, c.high - c.low); }

}  // namespace transforms

using TypicalPrice = CandleTransform<&typical_price>;
using WeightedClose = CandleTransform<&transforms::weighted_close>;
using MedianPrice = CandleTransform<&transforms::median_price>;
using AvgPrice = CandleTransform<&transforms::avg_price>;
using HighLowRange = CandleTransform<&transforms::high_low_range>;
using CloseVsOpen = CandleTransform<&transforms::close_vs_open>;
using BodySizePct = CandleTransform<&transforms::body_size_pct>;
using WickRatio = CandleTransform<&transforms::wick_ratio>;
using BalanceOfPower = CandleTransform<&transforms::balance_of_power>;

// The true range against the previous valid close; the first candle's is
// its own range.
class TrueRange {
 public:
  static std::expected<TrueRange, core::IndicatorError> create() { return TrueRange(); }
  std::optional<double> update(const core::Candle& c) {
    const double tr = prev_close_ ? true_range(c, *prev_close_) : c.high - c.low;
    prev_close_ = c.close;
    return tr;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  std::optional<double> prev_close_;
};

}  // namespace velmor::indicators
