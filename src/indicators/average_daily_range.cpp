/*
 * Averages the high-low range of completed local calendar days, shifting each day boundary by a
 * fixed UTC offset; the current day's range joins the window only when a candle from a later day
 * arrives.
 */
#include "indicators/average_daily_range.hpp"

#include "indicators/local_time.hpp"

namespace velmor::indicators {

std::expected<AverageDailyRange, core::IndicatorError> AverageDailyRange::create(std::uint64_t n,
                                                                                 std::int32_t utc_offset_minutes) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AverageDailyRange(n, utc_offset_minutes);
}

std::optional<double> AverageDailyRange::update(const core::Candle& c) {
  // Equal day numbers are equal local dates: the calendar is a bijection.
  const std::int64_t day = local_day_number(c.time, offset_);
  if (day_ && *day_ == day) {
    if (c.high > high_) high_ = c.high;
    if (c.low < low_) low_ = c.low;
  } else {
    // The first candle ever has no earlier day, so nothing is pushed for it.
    if (day_) ranges_.push_then_evict(high_ - low_);
    day_ = day;
    high_ = c.high;
    low_ = c.low;
  }
  // Nothing is returned until at least one day has closed.
  if (ranges_.size() == 0) return std::nullopt;
  return ranges_.sum() / static_cast<double>(ranges_.size());
}

}  // namespace velmor::indicators
