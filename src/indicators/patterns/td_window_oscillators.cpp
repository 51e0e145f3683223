/*
 * Each oscillator turns a candle into a pair of terms and pushes it into its TdTermWindow. Once
 * the window is full, it divides the re-summed totals, and a zero denominator gives a fixed value
 * instead. TdMovingAverage instead feeds the bar midpoint to two Sma instances and publishes only
 * when both have values.
 */
#include "indicators/patterns/td_window_oscillators.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<TdDeMarker, core::IndicatorError> TdDeMarker::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return TdDeMarker(period);
}

std::optional<double> TdDeMarker::update(const core::Candle& c) {
  // The first candle only seeds previous_, so the first value needs period + 1 candles.
  if (!previous_) {
    previous_ = c;
    return std::nullopt;
  }
  const double up_move = c.high - previous_->high;
  const double down_move = previous_->low - c.low;
  previous_ = c;
  terms_.push({up_move > 0.0 ? up_move : 0.0, down_move > 0.0 ? down_move : 0.0});
  if (!terms_.full()) return std::nullopt;
  const TdTerms s = terms_.sums();
  const double mean_up = s.a / terms_.period();
  const double mean_down = s.b / terms_.period();
  const double d = mean_down + mean_up;
  // No extensions in the whole window gives the neutral 0.5; otherwise both means are non-negative
  // and the ratio lies in [0, 1].
  if (d == 0.0) return 0.5;
  return mean_up / d;
}

std::expected<TdPressure, core::IndicatorError> TdPressure::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return TdPressure(period);
}

std::optional<double> TdPressure::update(const core::Candle& c) {
  const double range = c.high - c.low;
  // A zero-range bar adds no pressure, but its volume still counts in the denominator.
  const double pressure = range > 0.0 ? ((c.close - c.open) / range) * c.volume : 0.0;
  terms_.push({pressure, c.volume});
  if (!terms_.full()) return std::nullopt;
  const TdTerms s = terms_.sums();
  const double mean_volume = s.b / terms_.period();
  if (mean_volume == 0.0) return 0.0;
  return ((s.a / terms_.period()) * 100.0) / mean_volume;
}

std::expected<TdRei, core::IndicatorError> TdRei::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return TdRei(period);
}

std::optional<double> TdRei::update(const core::Candle& c) {
  // Eight candles fill recent_ before any term is made, so with period p the first value comes on
  // candle 8 + p.
  if (!recent_.full()) {
    recent_.push(c);
    return std::nullopt;
  }
  // c1 tests the current high and low against the bars five and six back; c2 tests the high and
  // low of the bar two back against the closes seven and eight back. A bar meeting neither scores
  // 0, but its range still counts.
  const bool c1 = (c.high >= back(5).low || c.high >= back(6).low) && (back(5).high >= c.low || back(6).high >= c.low);
  const bool c2 = (back(2).high >= back(7).close || back(2).high >= back(8).close) &&
                  (back(2).low <= back(7).close || back(2).low <= back(8).close);
  const double high_move = c.high - back(2).high;
  const double low_move = c.low - back(2).low;
  const double score = (c1 || c2) ? high_move + low_move : 0.0;
  const double range = std::fabs(high_move) + std::fabs(low_move);
  terms_.push({score, range});
  recent_.push(c);
  if (!terms_.full()) return std::nullopt;
  const TdTerms s = terms_.sums();
  if (s.b == 0.0) return 0.0;
  return core::nan_min(100.0, core::nan_max(-100.0, (s.a * 100.0) / s.b));
}

std::expected<TdMovingAverage, core::IndicatorError> TdMovingAverage::create(std::uint64_t st1_period,
                                                                             std::uint64_t st2_period) {
  if (auto ok = check_nonzero({st1_period, st2_period}); !ok) return std::unexpected(ok.error());
  // Zero is reported before the ordering, and the ordering before the size limit.
  if (st1_period >= st2_period)
    return std::unexpected(
        core::IndicatorError::invalid_period("TD moving average ST1 period must be strictly less than ST2"));
  if (auto ok = check_max({st1_period, st2_period}); !ok) return std::unexpected(ok.error());
  return TdMovingAverage(st1_period, st2_period);
}

std::optional<double> TdMovingAverage::update(const core::Candle& c, std::span<double, 2> out) {
  const double m = core::overflow_safe_midpoint(c.high, c.low);
  const auto a = st1_.update(m);
  const auto b = st2_.update(m);
  // ST2 is longer, so it decides when values start; the return is ST1.
  if (!a || !b) return std::nullopt;
  out[0] = *a;
  out[1] = *b;
  return *a;
}

}  // namespace velmor::indicators
