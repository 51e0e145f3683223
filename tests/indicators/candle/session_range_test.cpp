#include "indicators/candle/session_range.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "indicators/candle/session_fixture.hpp"

namespace velmor::indicators {
namespace session_range_test {

using namespace testing;

Built gap(std::int32_t m) { return {"OvernightGap", {Param::of_i32(m)}}; }
Built overnight(std::int32_t m) { return {"OvernightIntradayReturn", {Param::of_i32(m)}}; }
Built high_low(std::int32_t m) { return {"SessionHighLow", {Param::of_i32(m)}}; }
Built range(std::int32_t m) { return {"SessionRange", {Param::of_i32(m)}}; }

// An open and a close with a unit of room either side.
core::Candle oc(std::int64_t t, double o, double c) { return {t, o, std::max(o, c) + 1.0, std::min(o, c) - 1.0, c, 1.0}; }
core::Candle hl(std::int64_t t, double h, double l) { return {t, l, h, l, l, 1.0}; }

std::vector<Step> steps(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? run(**a, cs) : std::vector<Step>{};
}

TEST(SessionRange, EveryOffsetBuilds) {
  for (std::int32_t m : {kOffsetMin, -1, 0, 1, kOffsetMax}) {
    expect_warm_up({gap(m), 2});
    expect_warm_up({overnight(m), 2});
    expect_warm_up({high_low(m), 1});
    expect_warm_up({range(m), 1});
  }
}

// Five candles over three UTC days; the offset decides where each local day
// starts: 00:30 UTC is the day before at -60, 20:00 UTC the day after at +240.
TEST(OvernightGap, OpenOfTheDayAgainstTheLastClose) {
  const Candles cs = {oc(10 * kHour, 100, 101), oc(20 * kHour, 102, 104), oc(kDay + 30 * kMinute, 103, 105),
                      oc(kDay + 9 * kHour, 106, 99), oc(2 * kDay + kHour, 98, 97)};
  const double g1 = 103.0 / 104.0 - 1.0;
  const double g2 = 98.0 / 99.0 - 1.0;
  expect_candle_values(gap(0), cs, {std::nullopt, std::nullopt, g1, g1, g2}, "offset 0");
  expect_candle_values(gap(-60), cs, {std::nullopt, std::nullopt, std::nullopt, 106.0 / 105.0 - 1.0, g2}, "offset -60");
  const double g0 = 102.0 / 101.0 - 1.0;
  expect_candle_values(gap(240), cs, {std::nullopt, g0, g0, g0, g2}, "offset +240");
  // A previous close of 0 gives 0, not infinity.
  expect_candle_values(gap(0), {oc(0, 1, 0), oc(kDay, 5, 6)}, {std::nullopt, 0.0}, "zero close");
}

TEST(OvernightIntradayReturn, GapAndReturnSinceTheDayOpen) {
  const Candles cs = {oc(10 * kHour, 100, 101), oc(20 * kHour, 102, 104), oc(kDay + kHour, 103, 105),
                      oc(kDay + 2 * kHour, 105, 99), oc(kDay + 3 * kHour, 99, 110), oc(2 * kDay, 0, 2),
                      oc(2 * kDay + kHour, 2, 3)};
  const auto s = steps(overnight(0), cs);
  ASSERT_EQ(s.size(), cs.size());
  EXPECT_FALSE(s[0].value || s[1].value);
  EXPECT_TRUE(s[1].outputs.empty());
  const double g = 103.0 / 104.0 - 1.0;
  const std::vector<std::pair<double, double>> want = {
      {g, 105.0 / 103.0 - 1.0}, {g, 99.0 / 103.0 - 1.0}, {g, 110.0 / 103.0 - 1.0},  // the third candle of day 2
      {0.0 / 110.0 - 1.0, 0.0},  // a day opening at 0 gives intraday returns of 0
      {0.0 / 110.0 - 1.0, 0.0}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(same(s[i + 2].value, want[i].first)) << i;
    EXPECT_TRUE(same_outputs(s[i + 2].outputs, {{"overnight", want[i].first}, {"intraday", want[i].second}})) << i;
  }
  // Under -120 the first candle of 01:00 UTC still ends the first local day.
  const auto late = steps(overnight(-120), cs);
  EXPECT_FALSE(late[2].value);
  EXPECT_TRUE(same_outputs(late[3].outputs, {{"overnight", 105.0 / 105.0 - 1.0}, {"intraday", 99.0 / 105.0 - 1.0}}));
}

TEST(SessionHighLow, ExtremesOfTheDaySoFar) {
  // 03:00 UTC is still the day before at -300; it opens a day at +300.
  const Candles cs = {hl(10 * kHour, 10, 5), hl(14 * kHour, 12, 6), hl(22 * kHour, 11, 4),
                      hl(kDay + 3 * kHour, 3, 2), hl(kDay + 12 * kHour, 9, 1)};
  const auto at = [&](std::int32_t m) {
    std::vector<std::pair<double, double>> v;
    for (const auto& s : steps(high_low(m), cs)) {
      EXPECT_EQ(s.outputs.size(), 2U);
      EXPECT_TRUE(same(s.value, s.outputs[0].second));
      v.emplace_back(s.outputs[0].second, s.outputs[1].second);
    }
    return v;
  };
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(at(0), (P{{10, 5}, {12, 5}, {12, 4}, {3, 2}, {9, 1}}));
  EXPECT_EQ(at(-300), (P{{10, 5}, {12, 5}, {12, 4}, {12, 2}, {9, 1}}));
  EXPECT_EQ(at(300), (P{{10, 5}, {12, 5}, {11, 4}, {11, 2}, {11, 1}}));
}

TEST(SessionRange, EightHourBlocksOfTheLocalDay) {
  const Candles cs = {hl(2 * kHour, 10, 8),           hl(9 * kHour + 30 * kMinute, 12, 11),
                      hl(16 * kHour - kMinute, 13, 9), hl(16 * kHour, 7, 6.5),
                      hl(23 * kHour, 8, 6),            hl(kDay + 18 * kHour, 5, 4)};
  using R = std::vector<std::array<double, 3>>;
  const auto at = [&](std::int32_t m) {
    R v;
    for (const auto& s : steps(range(m), cs)) {
      EXPECT_TRUE(same(s.value, s.outputs.at(0).second));
      EXPECT_EQ(s.outputs[0].first, "asia");
      EXPECT_EQ(s.outputs[1].first, "eu");
      EXPECT_EQ(s.outputs[2].first, "us");
      v.push_back({s.outputs[0].second, s.outputs[1].second, s.outputs[2].second});
    }
    return v;
  };
  // 09:30 UTC touches "eu" only; a day with evening candles only has asia
  // and eu at 0.
  EXPECT_EQ(at(0), (R{{2, 0, 0}, {2, 1, 0}, {2, 4, 0}, {2, 4, 0.5}, {2, 4, 2}, {0, 0, 1}}));
  // +120: 23:00 UTC opens the next local day at 01:00.
  EXPECT_EQ(at(120), (R{{2, 0, 0}, {2, 1, 0}, {2, 1, 4}, {2, 1, 6.5}, {2, 0, 0}, {2, 0, 1}}));
  // -600: the first two candles fall on the last evening of 1969.
  EXPECT_EQ(at(-600), (R{{0, 0, 2}, {0, 0, 4}, {4, 0, 0}, {6.5, 0, 0}, {6.5, 2, 0}, {0, 1, 0}}));
}

// Local midnight at the ends of the i32 offset range falls at 21:53 UTC
// (largest) and 02:08 UTC (smallest); the hours count from there.
TEST(SessionRange, ExtremeOffsetsPlaceDaysAndHours) {
  for (const auto& [m, midnight_s] :
       {std::pair{kOffsetMax, kMidnightAtOffsetMax}, std::pair{kOffsetMin, kMidnightAtOffsetMin}}) {
    const std::int64_t t = midnight_s * 1000 + 5 * kDay;
    const Candles cs = {hl(t - 1, 9, 1), hl(t, 4, 3), hl(t + 8 * kHour - 1, 6, 3), hl(t + 8 * kHour, 7, 5),
                        hl(t + 16 * kHour, 2, 1)};
    using R = std::vector<std::array<double, 3>>;
    R v;
    for (const auto& s : steps(range(m), cs))
      v.push_back({s.outputs.at(0).second, s.outputs.at(1).second, s.outputs.at(2).second});
    EXPECT_EQ(v, (R{{0, 0, 8}, {1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {3, 2, 1}})) << m;
    using P = std::vector<std::pair<double, double>>;
    P hlv;
    for (const auto& s : steps(high_low(m), cs)) hlv.emplace_back(s.outputs.at(0).second, s.outputs.at(1).second);
    EXPECT_EQ(hlv, (P{{9, 1}, {4, 3}, {6, 3}, {7, 3}, {7, 1}})) << m;
    expect_candle_values(gap(m), {oc(t - 1, 10, 20), oc(t, 25, 26)}, {std::nullopt, 25.0 / 20.0 - 1.0}, "extreme");
  }
}

}  // namespace
}  // namespace velmor::indicators
