/*
 * Each candle enters the pending ring, and the entry pushed out of the ring moves into the left
 * window. From the (left + right + 1)-th candle on, the ring's oldest entry is tested as a pivot,
 * and the close is checked against the latest pivots.
 */
#include "indicators/candle/pivot_reversal.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<PivotReversal, core::IndicatorError> PivotReversal::create(std::uint64_t left, std::uint64_t right) {
  if (auto ok = check_nonzero({left, right}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_max({left, right}); !ok) return std::unexpected(ok.error());
  return PivotReversal(left, right);
}

std::optional<double> PivotReversal::update(const core::Candle& c) {
  // The candle that stops being the candidate joins the left side.
  if (const auto old = pending_.push({c.high, c.low})) left_side_.push(old->high, old->low);
  right_side_.push(c.high, c.low);
  const double close = c.close;
  // The first left + right candles only fill the windows and record the close.
  if (seen_ < left_ + right_) {
    ++seen_;
    prev_close_ = close;
    return std::nullopt;
  }
  const Range candidate = pending_.oldest();
  // The comparisons are strict, so a tie with any neighbour is no pivot. A pivot that is found
  // replaces the previous one and holds until the next.
  if (candidate.high > left_side_.highest() && candidate.high > right_side_.highest()) pivot_high_ = candidate.high;
  if (candidate.low < left_side_.lowest() && candidate.low < right_side_.lowest()) pivot_low_ = candidate.low;
  double signal = 0.0;
  // Example: previous close 99, pivot 100, close 101 is a cross.
  if (pivot_high_ && prev_close_ && close > *pivot_high_ && *pivot_high_ >= *prev_close_) signal = 1.0;
  // Tested second: a cross below wins.
  if (pivot_low_ && prev_close_ && close < *pivot_low_ && *pivot_low_ <= *prev_close_) signal = -1.0;
  prev_close_ = close;
  return signal;
}

}  // namespace velmor::indicators
