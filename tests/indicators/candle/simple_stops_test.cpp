/*
 * Tests three stop indicators through the shared candle helpers. Each test builds an indicator by
 * name and parameters, runs it over a short candle list and compares the values bit for bit.
 * DonchianStop is checked through its stop_long and stop_short outputs, TtmTrend through the sign
 * it gives a close against the average of midpoints, and TimeBasedStop through the fraction of its
 * period that has elapsed.
 */
#include "indicators/candle/simple_stops.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace simple_stops_test {

using namespace testing;

// Open equals close, so only high, low and close vary between bars.
core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }

TEST(SimpleStops, PeriodChecksAndWarmUps) {
  expect_period_type("DonchianStop", 14);
  expect_period_type("TtmTrend", 14);
  expect_period_type("TimeBasedStop", 1);
}

TEST(SimpleStops, DonchianStopWorkedExamples) {
  const Candles cs = {bar(10, 8, 9), bar(12, 9, 11), bar(11, 7.5, 8), bar(9, 8, 8.5)};
  auto one = make({"DonchianStop", {U(1)}});
  ASSERT_TRUE(one);
  // Each step's value is its first output, stop_long.
  for (const auto& s : run(**one, cs)) {
    ASSERT_EQ(s.outputs.size(), 2u);
    EXPECT_EQ(s.value, s.outputs[0].second);
  }
  // With a period of 1 the stops are the candle's own low (4) and high (5).
  EXPECT_TRUE(same_outputs(run(**one, {bar(5, 4, 4.5)})[0].outputs, {{"stop_long", 4.0}, {"stop_short", 5.0}}));
  auto three = make({"DonchianStop", {U(3)}});
  ASSERT_TRUE(three);
  const auto s = run(**three, cs);
  // Period 3 gives nothing before the third candle. Candles 1 to 3 have lows 8, 9, 7.5 and highs
  // 10, 12, 11, giving 7.5 and 12. Candles 2 to 4 give the same pair.
  EXPECT_FALSE(s[1].value);
  EXPECT_TRUE(same_outputs(s[2].outputs, {{"stop_long", 7.5}, {"stop_short", 12.0}}));
  EXPECT_TRUE(same_outputs(s[3].outputs, {{"stop_long", 7.5}, {"stop_short", 12.0}}));
  EXPECT_EQ(s[3].value, 7.5);
}

TEST(SimpleStops, TtmTrendWorkedExample) {
  // n = 2 over the midpoints 9, 11, 10, 11: averages 10, 10.5, 10.5. A close
  // on the average is -1.
  const auto v = candle_values({"TtmTrend", {U(2)}},
                               {bar(10, 8, 9), bar(12, 10, 11), bar(11, 9, 10), bar(12, 10, 10.5)});
  const Values want = {std::nullopt, 1.0, -1.0, -1.0};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(same(v[i], want[i])) << i;
  // Midpoints of huge prices do not overflow.
  const auto big = candle_values({"TtmTrend", {U(1)}}, {bar(1.7e308, 1.6e308, 1.69e308)});
  EXPECT_TRUE(same(big[0], 1.0));
}

TEST(SimpleStops, TimeBasedStopCountsValidCandles) {
  const auto v = candle_values({"TimeBasedStop", {U(4)}}, rough_candles(6));
  // Value is candles counted over the period, held at 1 from the fourth on.
  const Values want = {0.25, 0.5, 0.75, 1.0, 1.0, 1.0};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(same(v[i], want[i])) << i;
  const auto t = candle_values({"TimeBasedStop", {U(3)}}, rough_candles(2));
  EXPECT_TRUE(same(t[0], 1.0 / 3.0));
  EXPECT_TRUE(same(t[1], 2.0 / 3.0));
}

}  // namespace
}  // namespace velmor::indicators
