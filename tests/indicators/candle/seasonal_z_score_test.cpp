#include "indicators/candle/seasonal_z_score.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "indicators/candle/session_fixture.hpp"

namespace velmor::indicators {
namespace seasonal_z_score_test {

using namespace testing;
using Error = core::IndicatorError;

constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

Built seasonal(std::int32_t m) { return {"SeasonalZScore", {Param::of_i32(m)}}; }
Built turn(std::uint32_t first, std::uint32_t last, std::int32_t m) {
  return {"TurnOfMonth", {Param::of_u32(first), Param::of_u32(last), Param::of_i32(m)}};
}

core::Candle close_at(std::int64_t t, double c) { return {t, c, c, c, c, 1.0}; }
// Noon UTC of the day `day_number` days after 1970-01-01.
std::int64_t noon(std::int64_t day_number) { return day_number * kDay + 12 * kHour; }

Candles daily(std::initializer_list<std::int64_t> days, std::initializer_list<double> closes) {
  Candles cs;
  auto c = closes.begin();
  for (std::int64_t d : days) cs.push_back(close_at(noon(d), *c++));
  return cs;
}

// Bad candles spliced into hourly rough candles over several days leave
// every value as in the clean run.
void expect_bad_candles_skipped_hourly(const Built& b) {
  Candles clean = rough_candles(150);
  for (std::size_t i = 0; i < clean.size(); ++i) clean[i].time = static_cast<std::int64_t>(i) * kHour;
  Candles dirty;
  std::vector<bool> bad;
  for (const auto& c : clean) {
    const auto broken = broken_variants(c);
    dirty.push_back(broken[dirty.size() % broken.size()]);
    bad.push_back(true);
    dirty.push_back(c);
    bad.push_back(false);
  }
  auto x = make(b);
  auto y = make(b);
  ASSERT_TRUE(x && y);
  const Values want = values_of(run(**x, clean));
  const Values got = values_of(run(**y, dirty));
  std::size_t k = 0, values = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (bad[i]) {
      EXPECT_FALSE(got[i].has_value()) << b.name << " " << i;
      continue;
    }
    EXPECT_TRUE(same(got[i], want[k])) << b.name << " " << i;
    if (want[k++]) ++values;
  }
  EXPECT_GT(values, clean.size() / 2) << b.name;
}

TEST(SeasonalZScore, BuildsWithEveryOffset) {
  for (std::int32_t m : {kOffsetMin, 0, kOffsetMax}) expect_warm_up({seasonal(m), 2});
}

// Hour-1 returns 0.5, 0.25 and 1.0 (every hour-0 close is 100): the third
// is scored against the mean 0.375 and sample variance 0.03125 of the two
// before it; the hour-0 returns in between touch only their own hour.
TEST(SeasonalZScore, ScoresAgainstTheSameLocalHour) {
  const std::vector<double> closes = {100, 150, 100, 125, 100, 200};
  const Values want = {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                       0.625 / std::sqrt(0.03125)};
  for (const auto& [m, shift] : {std::pair{0, std::int64_t{0}}, std::pair{60, -kHour}, std::pair{30, -30 * kMinute},
                                 std::pair{-1440, kDay}, std::pair{-90, 90 * kMinute}}) {
    Candles cs;
    for (std::size_t i = 0; i < closes.size(); ++i)
      cs.push_back(close_at(static_cast<std::int64_t>(i / 2) * kDay + static_cast<std::int64_t>(i % 2) * kHour + shift,
                            closes[i]));
    // Offset 30 starts the run at 23:30 UTC on 31 December 1969.
    expect_candle_values(seasonal(m), cs, want, "offset " + std::to_string(m));
  }
  // Unshifted, offset 60 puts the candles in hours 1 and 2 instead: the
  // same values, and the hours stay apart.
  Candles cs;
  for (std::size_t i = 0; i < closes.size(); ++i)
    cs.push_back(close_at(static_cast<std::int64_t>(i / 2) * kDay + static_cast<std::int64_t>(i % 2) * kHour, closes[i]));
  expect_candle_values(seasonal(60), cs, want, "hours 1 and 2");
}

TEST(SeasonalZScore, EqualReturnsAndZeroClosesScoreZero) {
  Candles cs;
  for (std::int64_t d = 0; d < 3; ++d) {
    cs.push_back(close_at(d * kDay, 100));
    cs.push_back(close_at(d * kDay + kHour, 150));
  }
  expect_candle_values(seasonal(0), cs, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0}, "equal");
  // After a close of 0 the return is 0, never infinite.
  for (auto& c : cs)
    if (c.close == 100) c = close_at(c.time, 0);
  expect_candle_values(seasonal(0), cs, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0.0}, "zero");
}

// Hourly candles: each hour needs two earlier returns of its own, so the
// first 49 candles give nothing and the 50th (hour 1's third return) a value.
TEST(SeasonalZScore, FirstValueWithAnHoursThirdReturn) {
  Candles cs = rough_candles(80);
  for (std::size_t i = 0; i < cs.size(); ++i) cs[i].time = static_cast<std::int64_t>(i) * kHour;
  auto a = make(seasonal(0));
  ASSERT_TRUE(a);
  const Values v = values_of(run(**a, cs));
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].has_value(), i + 1 >= 50) << i;
  expect_bad_candles_skipped_hourly(seasonal(-330));
}

TEST(TurnOfMonth, ConstructionChecks) {
  expect_refused({turn(0, 0, 0), Error::period_zero()});
  EXPECT_EQ(construct(turn(0, 0, 0)).error().display(), "period must be greater than zero");
  for (const Built& b : {turn(0, 2, 0), turn(2, 0, 0), turn(kU32Max, kU32Max, kOffsetMin), turn(1, 1, kOffsetMax)})
    expect_warm_up({b, 2});
}

// 30 January to 3 February 2025, one candle a day: 31 January is counted
// when 1 February starts (against 30 January), 1 February when 2 February
// starts.
TEST(TurnOfMonth, CountsTheFirstAndLastDays) {
  const Candles cs = daily({20118, 20119, 20120, 20121, 20122}, {100, 110, 99, 120, 60});
  const double jan31 = 110.0 / 100.0 - 1.0;
  const double feb1 = 99.0 / 110.0 - 1.0;
  const double mean2 = ((0.0 + jan31) + feb1) / 2.0;
  expect_candle_values(turn(1, 1, 0), cs, {std::nullopt, std::nullopt, (0.0 + jan31) / 1.0, mean2, mean2}, "(1, 1)");
  expect_candle_values(turn(0, 1, 0), cs, {std::nullopt, std::nullopt, jan31, jan31, jan31}, "(0, 1)");
  expect_candle_values(turn(1, 0, 0), cs, {std::nullopt, std::nullopt, std::nullopt, feb1, feb1}, "(1, 0)");
}

TEST(TurnOfMonth, WindowEdges) {
  // 1 to 6 February 2025; daily returns 1.0, -0.5, 1.0, -0.5 end days 2 to 5.
  const Candles cs = daily({20120, 20121, 20122, 20123, 20124, 20125}, {100, 200, 100, 200, 100, 200});
  expect_candle_values(turn(3, 0, 0), cs, {std::nullopt, std::nullopt, 1.0, 0.25, 0.25, 0.25}, "first 3");
  // More last days than the month has: every day counts, and u32 bounds
  // do not wrap.
  const Values all = {std::nullopt, std::nullopt, 1.0, 0.25, 1.5 / 3.0, 0.25};
  expect_candle_values(turn(0, 40, 0), cs, all, "last 40");
  expect_candle_values(turn(0, kU32Max, kOffsetMin), cs, all, "last u32 max");
  expect_candle_values(turn(kU32Max, 0, kOffsetMax), cs, all, "first u32 max");
}

// The last day of February, 28 in common years and 29 in leap years: 2000
// is a leap year, 1900 (before 1970) is not.
TEST(TurnOfMonth, LeapYears) {
  const Values counted = {std::nullopt, std::nullopt, 1.0, 1.0};
  const Values none = {std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  // 27 and 28 February, 1 and 2 March.
  expect_candle_values(turn(0, 1, 0), daily({19415, 19416, 19417, 19418}, {100, 200, 300, 300}), counted, "2023");
  expect_candle_values(turn(0, 1, 0), daily({-25510, -25509, -25508, -25507}, {100, 200, 300, 300}), counted, "1900");
  expect_candle_values(turn(0, 1, 0), daily({19780, 19781, 19783, 19784}, {100, 200, 300, 300}), none, "2024");
  expect_candle_values(turn(0, 1, 0), daily({11014, 11015, 11017, 11018}, {100, 200, 300, 300}), none, "2000");
  // 27, 28 and 29 February 2024, 1 March: the 29th counts.
  expect_candle_values(turn(0, 1, 0), daily({19780, 19781, 19782, 19783}, {100, 200, 300, 300}),
                {std::nullopt, std::nullopt, std::nullopt, 300.0 / 200.0 - 1.0}, "29 February");
}

// Noon candles from 30 January 2025 with one at 02:00 UTC on 1 February:
// at -300 that one closes 31 January; at +720 every noon candle is local
// midnight of the next day.
TEST(TurnOfMonth, TheOffsetMovesCandlesAcrossMidnight) {
  const Candles cs = {close_at(noon(20118), 100), close_at(noon(20119), 110),
                      close_at(20120 * kDay + 2 * kHour, 120), close_at(noon(20120), 130),
                      close_at(noon(20121), 140)};
  const double a = 110.0 / 100.0 - 1.0;
  const double b = 130.0 / 110.0 - 1.0;
  expect_candle_values(turn(1, 1, 0), cs, {std::nullopt, std::nullopt, a, a, ((0.0 + a) + b) / 2.0}, "offset 0");
  const double c = 120.0 / 100.0 - 1.0;
  const double d = 130.0 / 120.0 - 1.0;
  expect_candle_values(turn(1, 1, -300), cs, {std::nullopt, std::nullopt, std::nullopt, c, ((0.0 + c) + d) / 2.0},
                "offset -300");
  expect_candle_values(turn(1, 1, 720), cs, {std::nullopt, std::nullopt, std::nullopt, c, c}, "offset +720");
}

TEST(TurnOfMonth, BadCandlesSkipped) {
  expect_bad_candles_skipped_hourly(turn(0, 40, 0));
  expect_bad_candles_skipped_hourly(turn(3, 3, -61));
}

}  // namespace
}  // namespace velmor::indicators
