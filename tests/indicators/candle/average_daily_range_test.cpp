#include "indicators/candle/average_daily_range.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace average_daily_range_test {

using namespace testing;
using Error = core::IndicatorError;

constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDay = 24 * kHour;

core::Candle at(std::int64_t t, double h, double l) { return {t, l, h, l, l, 1.0}; }

Values values(std::uint64_t n, std::int32_t offset, const Candles& cs) {
  auto a = make({"AverageDailyRange", {U(n), Param::of_i32(offset)}});
  EXPECT_TRUE(a);
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(AverageDailyRange, ConstructionAndWarmUp) {
  expect_refused({{"AverageDailyRange", {U(0), Param::of_i32(0)}}, Error::period_zero()});
  expect_refused({{"AverageDailyRange", {U(kMax + 1), Param::of_i32(0)}}, Error::max_period()});
  auto a = make({"AverageDailyRange", {U(kMax), Param::of_i32(-2147483647 - 1)}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), kMax);
}

TEST(AverageDailyRange, AveragesCompletedDaysOnly) {
  const Candles cs = {
      at(0, 10, 8),                   // day 1
      at(12 * kHour, 11, 9),          // day 1: range 11 - 8 = 3
      at(kDay, 20, 15),               // day 2 opens: day 1 completes
      at(kDay + 12 * kHour, 21, 14),  // day 2: range 7
      at(2 * kDay, 5, 4),             // day 3: range 1
      at(3 * kDay, 5, 5),             // day 4
      at(5 * kDay, 9, 1),             // day 6 (day 5 had no candle)
  };
  EXPECT_EQ(values(2, 0, cs), (Values{std::nullopt, std::nullopt, 3.0 / 1.0, 3.0 / 1.0, (7.0 + 3.0) / 2.0,
                                      ((1.0 + 10.0) - 3.0) / 2.0, ((0.0 + 8.0) - 7.0) / 2.0}));
}

TEST(AverageDailyRange, TheOffsetMovesTheDayBoundary) {
  // 23:30 UTC is already the next day at +60 minutes.
  const Candles cs = {at(0, 4, 2), at(23 * kHour + 30 * 60'000, 9, 1), at(kDay + 30 * 60'000, 6, 5)};
  EXPECT_EQ(values(5, 0, cs), (Values{std::nullopt, std::nullopt, 8.0}));
  EXPECT_EQ(values(5, 60, cs), (Values{std::nullopt, 2.0, 2.0}));
  // 00:30 UTC is still the previous day at -60 minutes.
  const Candles early = {at(30 * 60'000, 4, 2), at(90 * 60'000, 9, 1)};
  EXPECT_EQ(values(5, 0, early), (Values{std::nullopt, std::nullopt}));
  EXPECT_EQ(values(5, -60, early), (Values{std::nullopt, 2.0}));
  // Before 1970: -1 ms is 1969-12-31.
  EXPECT_EQ(values(5, 0, {at(-kHour, 3, 1), at(-1, 4, 1), at(0, 2, 2)}), (Values{std::nullopt, std::nullopt, 3.0}));
}

// Mended: a day whose range overflows leaves the running sum only as long
// as that day stays among the last n.
TEST(AverageDailyRange, RecoversOnceAnOverflowingDayHasLeft) {
  const Candles cs = {at(0, 1e308, -1e308), at(kDay, 3, 1), at(2 * kDay, 5, 1), at(3 * kDay, 1, 1)};
  const Values v = values(2, 0, cs);
  EXPECT_EQ(v[1], std::numeric_limits<double>::infinity());
  EXPECT_EQ(v[2], std::numeric_limits<double>::infinity());
  EXPECT_EQ(v[3], (-0.0 + 2.0 + 4.0) / 2.0);
}

TEST(AverageDailyRange, BadCandlesSkipped) {
  // Rough candles one hour apart cover several days.
  Candles clean = rough_candles(150);
  for (std::size_t i = 0; i < clean.size(); ++i) clean[i].time = static_cast<std::int64_t>(i) * kHour;
  Candles dirty;
  std::vector<bool> bad;
  for (const auto& c : clean) {
    auto broken = broken_variants(c);
    dirty.push_back(broken[dirty.size() % broken.size()]);
    bad.push_back(true);
    dirty.push_back(c);
    bad.push_back(false);
  }
  const Values want = values(3, 0, clean);
  const Values got = values(3, 0, dirty);
  for (std::size_t i = 0, k = 0; i < got.size(); ++i) {
    if (bad[i]) {
      EXPECT_FALSE(got[i].has_value());
      continue;
    }
    EXPECT_TRUE(same(got[i], want[k++])) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
