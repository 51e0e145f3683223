/*
 * Implements SeasonalZScore's update and TurnOfMonth's factory, day test and update.
 * SeasonalZScore keeps one Welford accumulator per local hour, and scores each return against that
 * hour's accumulator before folding the return in. TurnOfMonth asks its SessionDay whether a
 * candle opens a new local day. When it does, it settles the day that just ended, adding that
 * day's close-to-close return only if counts accepts that day.
 */
#include "indicators/candle/seasonal_z_score.hpp"

#include <cmath>

namespace velmor::indicators {

std::optional<double> SeasonalZScore::update(const core::Candle& c) {
  if (!prev_close_) {
    prev_close_ = c.close;
    return std::nullopt;
  }
  const std::size_t h = local_day_hour(c.time, offset_).hour;
  const double r = ratio_return(c.close, *prev_close_);
  const std::uint64_t n = count_[h];
  double z = 0.0;
  // The score uses only earlier returns of this hour, so a return never enters its own mean or
  // variance. The n - 1 divisor needs n > 1, and a zero variance leaves z at 0.
  if (n > 1) {
    const double variance = m2_[h] / static_cast<double>(n - 1);
    if (variance > 0.0) z = (r - mean_[h]) / std::sqrt(variance);
  }
  count_[h] = n + 1;
  const double mean_old = mean_[h];
  const double delta = r - mean_old;
  // Welford step: with mean 0.01, n = 2 and r = 0.04, delta is 0.03, the new mean is 0.02 and m2
  // grows by (0.04 - 0.02) * 0.03 = 0.0006.
  mean_[h] = delta / static_cast<double>(n + 1) + mean_old;
  m2_[h] += (r - mean_[h]) * delta;
  prev_close_ = c.close;
  // When n < 2, this hour had fewer than two earlier returns, so nothing is reported for it yet.
  if (n < 2) return std::nullopt;
  return z;
}

std::expected<TurnOfMonth, core::IndicatorError> TurnOfMonth::create(std::uint32_t first_days, std::uint32_t last_days,
                                                                     std::int32_t utc_offset_minutes) {
  if (first_days == 0 && last_days == 0) return std::unexpected(core::IndicatorError::period_zero());
  return TurnOfMonth(first_days, last_days, utc_offset_minutes);
}

bool TurnOfMonth::counts(std::int64_t day_number) const noexcept {
  const CivilDate d = civil_from_days(day_number);
  const std::uint32_t dim = days_in_month(d.year, d.month);
  // Floored at 0: more last days than the month has count every day.
  const std::uint32_t last_start = last_days_ > dim ? 0 : dim - last_days_;
  // Example: first_days 2 and last_days 3 in a 30-day month give last_start 27, so days 1, 2, 28,
  // 29 and 30 count.
  return d.day <= first_days_ || d.day > last_start;
}

std::optional<double> TurnOfMonth::update(const core::Candle& c) {
  // This is read before enter_time moves the tracker, so it names the day being closed.
  const std::optional<std::int64_t> ended = day_.day();
  if (day_.enter_time(c.time) && ended) {
    // The first day change has no reference close yet, so the run's first local day is never
    // counted. Here last_close_ still holds the ended day's last close.
    if (day_ref_close_ && counts(*ended)) {
      return_sum_ += ratio_return(last_close_, *day_ref_close_);
      ++return_count_;
    }
    day_ref_close_ = last_close_;
  }
  last_close_ = c.close;
  if (return_count_ == 0) return std::nullopt;
  return return_sum_ / static_cast<double>(return_count_);
}

}  // namespace velmor::indicators
