#pragma once
// The local civil date and hour of a candle: its Unix-millisecond time moved
// by a fixed offset from UTC in minutes (no time-zone rules), placed on the
// proleptic Gregorian calendar. Session and calendar types group candles
// by these days and hours. All arithmetic is in 64-bit integers with floor
// division, so times before 1970 fall on the right day.
#include <compare>
#include <cstdint>

namespace velmor::indicators {

struct CivilDate {
  std::int64_t year;
  std::uint8_t month;  // 1..=12
  std::uint8_t day;    // 1..=31
  friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

struct LocalTime {
  std::int64_t day_number;  // days since 1970-01-01, local
  CivilDate date;
  std::uint8_t hour;  // 0..=23
};

namespace civil_detail {
// Division rounding toward negative infinity; b > 0.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline constexpr std::int64_t kSecondsPerDay = 86'400;
}  // namespace civil_detail

// floor(time_ms / 1000) + offset_minutes * 60. Inline, with the day
// functions below: the session types call them on every candle.
inline std::int64_t local_seconds(std::int64_t time_ms, std::int32_t utc_offset_minutes) noexcept {
  return civil_detail::floor_div(time_ms, 1000) + static_cast<std::int64_t>(utc_offset_minutes) * 60;
}

// The local day of a candle time, as days since 1970-01-01 (negative
// before). Two candles share a local day exactly when these are equal.
inline std::int64_t local_day_number(std::int64_t time_ms, std::int32_t utc_offset_minutes) noexcept {
  return civil_detail::floor_div(local_seconds(time_ms, utc_offset_minutes), civil_detail::kSecondsPerDay);
}

// The date that lies day_number days after 1970-01-01.
CivilDate civil_from_days(std::int64_t day_number) noexcept;

// The local day number and hour, without the calendar date.
struct LocalDayHour {
  std::int64_t day_number;
  std::uint8_t hour;  // 0..=23
};
inline LocalDayHour local_day_hour(std::int64_t time_ms, std::int32_t utc_offset_minutes) noexcept {
  using namespace civil_detail;
  const std::int64_t s = local_seconds(time_ms, utc_offset_minutes);
  const std::int64_t day_number = floor_div(s, kSecondsPerDay);
  return {day_number, static_cast<std::uint8_t>((s - day_number * kSecondsPerDay) / 3600)};
}

// Day number, date and hour together.
LocalTime local_time(std::int64_t time_ms, std::int32_t utc_offset_minutes) noexcept;

bool is_leap_year(std::int64_t year) noexcept;
// 28 to 31; month must be 1..=12.
std::uint8_t days_in_month(std::int64_t year, std::uint8_t month) noexcept;

}  // namespace velmor::indicators
