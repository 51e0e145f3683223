/*
 * Converts a day count since 1970-01-01 to a proleptic Gregorian date using integers only, and
 * adds local-time assembly and month-length checks.
 */
#include "indicators/framework/local_time.hpp"

namespace velmor::indicators {

CivilDate civil_from_days(std::int64_t day_number) noexcept {
  // Eras of 400 years counted from 0000-03-01, so the leap day ends a year.
  const std::int64_t z = day_number + 719'468;
  const std::int64_t era = civil_detail::floor_div(z, 146'097);
  const std::int64_t doe = z - era * 146'097;
  // Year of era, 0..=399, from the day of era, correcting for leap days every 4, 100 and 400
  // years; for day 0, doe 135080 gives yoe 369.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months are counted from March, so doy 306 gives mp 10, which maps to January of the next year:
  // 1970-01-01.
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return {year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
}

LocalTime local_time(std::int64_t time_ms, std::int32_t utc_offset_minutes) noexcept {
  const LocalDayHour l = local_day_hour(time_ms, utc_offset_minutes);
  return {l.day_number, civil_from_days(l.day_number), l.hour};
}

bool is_leap_year(std::int64_t year) noexcept {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

std::uint8_t days_in_month(std::int64_t year, std::uint8_t month) noexcept {
  constexpr std::uint8_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  return kDays[(month - 1) % 12];
}

}  // namespace velmor::indicators
