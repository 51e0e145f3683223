#include "indicators/candle/average_daily_range.hpp"

#include <cmath>

#include "indicators/framework/local_time.hpp"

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
    if (day_) complete_day(high_ - low_);
    day_ = day;
    high_ = c.high;
    low_ = c.low;
  }
  if (ranges_.empty()) return std::nullopt;
  return sum_ / static_cast<double>(ranges_.size());
}

void AverageDailyRange::complete_day(double range) {
  const auto old = ranges_.push(range);
  sum_ = range + sum_;
  if (old) sum_ = sum_ - *old;
  // One overflowing day would leave the sum infinite or NaN for good; it is
  // recounted when due (RecountDue).
  if (sum_due_(sum_, ranges_.capacity())) {
    double s = -0.0;
    ranges_.for_each([&s](double v) { s += v; });
    sum_ = s;
  }
}

}  // namespace velmor::indicators
