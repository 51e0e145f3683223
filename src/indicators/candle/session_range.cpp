/*
 * Update steps of four local-day studies. Each asks its SessionDay whether the candle opens a new
 * local day. If it does, the study captures or resets its day-start values; otherwise it keeps
 * accumulating into the current day.
 */
#include "indicators/candle/session_range.hpp"

namespace velmor::indicators {

std::optional<double> OvernightGap::update(const core::Candle& c) {
  // The gap is computed only on a day change that has a prior close, then held and returned on
  // every candle until the next day.
  if (day_.enter_time(c.time) && prev_close_) gap_ = ratio_return(c.open, *prev_close_);
  prev_close_ = c.close;
  return gap_;
}

std::optional<double> OvernightIntradayReturn::update(const core::Candle& c, std::span<double, 2> out) {
  if (day_.enter_time(c.time)) {
    if (prev_close_) overnight_ = ratio_return(c.open, *prev_close_);
    day_open_ = c.open;
  }
  prev_close_ = c.close;
  // Until the first overnight gap exists, out is left untouched.
  if (!overnight_) return std::nullopt;
  out[0] = *overnight_;
  out[1] = ratio_return(c.close, day_open_);
  return out[0];
}

std::optional<double> SessionHighLow::update(const core::Candle& c, std::span<double, 2> out) {
  // A new day's first candle replaces the extremes instead of comparing them with yesterday's.
  if (day_.enter_time(c.time)) {
    high_ = c.high;
    low_ = c.low;
  } else {
    if (c.high > high_) high_ = c.high;
    if (c.low < low_) low_ = c.low;
  }
  out[0] = high_;
  out[1] = low_;
  return high_;
}

void SessionRange::reset_blocks() noexcept {
  high_.fill(-std::numeric_limits<double>::infinity());
  low_.fill(std::numeric_limits<double>::infinity());
}

std::optional<double> SessionRange::update(const core::Candle& c, std::span<double, 3> out) {
  const LocalDayHour t = local_day_hour(c.time, day_.offset());
  if (day_.enter(t.day_number)) reset_blocks();
  // Local hour 13 gives block 1 (the "eu" output).
  const std::size_t block = static_cast<std::size_t>(t.hour) / 8;
  if (c.high > high_[block]) high_[block] = c.high;
  if (c.low < low_[block]) low_[block] = c.low;
  // A block with no candles today keeps its infinite fill, so low > high and the block reports 0.
  for (std::size_t b = 0; b < 3; ++b) out[b] = low_[b] <= high_[b] ? high_[b] - low_[b] : 0.0;
  return out[0];
}

}  // namespace velmor::indicators
