/*
 * Tests the conversion from millisecond times and minute offsets to local civil dates, hours and
 * day numbers, along with the leap-year and month-length helpers. Times before the epoch round
 * toward earlier days, not toward zero. Extreme inputs are checked only for fields within calendar
 * ranges.
 */
#include "indicators/framework/local_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace velmor::indicators {
namespace local_time_test {

struct Case {
  std::int64_t time_ms;
  std::int32_t offset;
  CivilDate date;
  int hour;
};

TEST(LocalTime, ExamplesAroundDayBoundaries) {
  // An offset of 1440 minutes moves a full day. 5 h + 1 ms at -300 minutes is 1 ms past local
  // midnight. 1'700'000'000'000 ms is 22:13 UTC, which becomes 23 at +60.
  const std::vector<Case> cases = {
      {0, 0, {1970, 1, 1}, 0},
      {-1, 0, {1969, 12, 31}, 23},  // floor, not truncation
      {0, -1, {1969, 12, 31}, 23},
      {0, 1439, {1970, 1, 1}, 23},
      {0, 1440, {1970, 1, 2}, 0},
      {86'399'999, 0, {1970, 1, 1}, 23},
      {86'400'000, 0, {1970, 1, 2}, 0},
      {951'782'400'000, 0, {2000, 2, 29}, 0},  // 2000 is a leap year
      {951'868'800'000, 0, {2000, 3, 1}, 0},
      {-2'203'891'200'000, 0, {1900, 3, 1}, 0},  // 1900 is not: 28 February before
      {-2'203'891'200'001, 0, {1900, 2, 28}, 23},
      {-999, 0, {1969, 12, 31}, 23},
      {-1000, 0, {1969, 12, 31}, 23},
      {3'600'000 * 5 + 1, -300, {1970, 1, 1}, 0},
      {1'700'000'000'000, 60, {2023, 11, 14}, 23},
  };
  for (const auto& c : cases) {
    const LocalTime t = local_time(c.time_ms, c.offset);
    EXPECT_EQ(t.date, c.date) << c.time_ms << " " << c.offset;
    EXPECT_EQ(t.hour, c.hour) << c.time_ms << " " << c.offset;
    // The day number from the full conversion must equal the one computed on its own.
    EXPECT_EQ(t.day_number, local_day_number(c.time_ms, c.offset));
  }
  // -1 ms floors to -1 s, not 0.
  EXPECT_EQ(local_seconds(-1, 0), -1);
  EXPECT_EQ(local_day_number(-1, 0), -1);
  EXPECT_EQ(civil_from_days(0), (CivilDate{1970, 1, 1}));
  // Day -719'468 is 1 March of year 0, so years before 1 continue without a gap.
  EXPECT_EQ(civil_from_days(-719'468), (CivilDate{0, 3, 1}));
}

// Consecutive day numbers give consecutive dates, across leap days, century
// rules and the era boundary, with every month of the right length.
TEST(LocalTime, DayNumbersWalkTheCalendar) {
  CivilDate prev = civil_from_days(-800'000);
  // About 2190 years either side of the epoch, checked one day at a time.
  for (std::int64_t d = -800'000 + 1; d < 800'000; ++d) {
    const CivilDate cur = civil_from_days(d);
    if (prev.day < days_in_month(prev.year, prev.month)) {
      ASSERT_EQ(cur, (CivilDate{prev.year, prev.month, static_cast<std::uint8_t>(prev.day + 1)})) << d;
    } else if (prev.month < 12) {
      ASSERT_EQ(cur, (CivilDate{prev.year, static_cast<std::uint8_t>(prev.month + 1), 1})) << d;
    } else {
      ASSERT_EQ(cur, (CivilDate{prev.year + 1, 1, 1})) << d;
    }
    prev = cur;
  }
  EXPECT_TRUE(is_leap_year(2000));
  EXPECT_FALSE(is_leap_year(1900));
  // The divisible-by-4 rule holds for negative years too.
  EXPECT_TRUE(is_leap_year(-4));
  EXPECT_EQ(days_in_month(2024, 2), 29);
  EXPECT_EQ(days_in_month(2023, 2), 28);
  EXPECT_EQ(days_in_month(2023, 4), 30);
}

TEST(LocalTime, ExtremeTimesAndOffsetsStayInRange) {
  constexpr auto lo = std::numeric_limits<std::int64_t>::min();
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  constexpr auto olo = std::numeric_limits<std::int32_t>::min();
  constexpr auto ohi = std::numeric_limits<std::int32_t>::max();
  // Only the field ranges are checked here; the year is left unchecked.
  for (std::int64_t t : {lo, hi, std::int64_t{0}}) {
    for (std::int32_t m : {olo, ohi, 0}) {
      const LocalTime l = local_time(t, m);
      EXPECT_LE(l.hour, 23);
      EXPECT_GE(l.date.month, 1);
      EXPECT_LE(l.date.month, 12);
      EXPECT_GE(l.date.day, 1);
      EXPECT_LE(l.date.day, days_in_month(l.date.year, l.date.month));
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
