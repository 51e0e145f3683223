/*
 * Tests Rvi built by name: its weighted body over weighted range, what it gives when the range is
 * zero, and how it recovers after a candle whose body overflows. The weights 1, 2, 2, 1 span four
 * candles, so the first value needs four candles and a longer period needs more.
 */
#include "indicators/candle/rvi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace rvi_test {

using namespace testing;

TEST(Rvi, ChecksAndWarmUp) {
  expect_period_type("Rvi", 17);
}

// Close - open 1, 1, -2, 3, 0; high - low 3, 3, 2, 4, 0.
const Candles kCandles = {{0, 10, 12, 9, 11, 1},
                          {0, 11, 13, 10, 12, 1},
                          {0, 12, 12, 10, 10, 1},
                          {0, 10, 14, 10, 13, 1},
                          {0, 13, 13, 13, 13, 1}};

TEST(Rvi, WeightedVigorOverWeightedRange) {
  // Bodies 1, 1, -2, 3 weighted 1, 2, 2, 1 give 2 / 6; the ranges 3, 3, 2, 4 give 17 / 6.
  const double n4 = (1.0 + ((1.0 + 1.0) + ((-2.0 + -2.0) + 3.0))) / 6.0;
  const double d4 = (3.0 + ((3.0 + 3.0) + ((2.0 + 2.0) + 4.0))) / 6.0;
  const double n5 = (1.0 + ((-2.0 + -2.0) + ((3.0 + 3.0) + 0.0))) / 6.0;
  const double d5 = (3.0 + ((2.0 + 2.0) + ((4.0 + 4.0) + 0.0))) / 6.0;
  // With period 1 the fifth value is the running sum after n4 leaves and n5 enters, grouped as the
  // sum is kept.
  EXPECT_EQ(candle_values({"Rvi", {U(1)}}, kCandles),
            (Values{std::nullopt, std::nullopt, std::nullopt, n4 / d4, ((n4 - n4) + n5) / ((d4 - d4) + d5)}));
  // Period 2 adds two weighted values, so its first value comes on the fifth candle.
  EXPECT_EQ(candle_values({"Rvi", {U(2)}}, kCandles),
            (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, (n4 + n5) / (d4 + d5)}));
}

TEST(Rvi, NoRangeRepeatsTheLastValue) {
  Candles cs = kCandles;
  const Candles flat(4, core::Candle{0, 13, 13, 13, 13, 1});
  cs.insert(cs.end(), flat.begin(), flat.end());
  const Values v = candle_values({"Rvi", {U(1)}}, cs);
  // The fourth flat candle is the first whose four-candle range is 0.
  EXPECT_TRUE(same(v[8], v[7]));
  // Flat candles alone have no earlier value to repeat, so they give nothing.
  EXPECT_EQ(candle_values({"Rvi", {U(1)}}, flat), (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(Rvi, RecoversOnceAnOverflowingBodyHasLeft) {
  // High minus low and close minus open are each 2e308, which overflows to infinity.
  Candles cs = {{0, -1e308, 1e308, -1e308, 1e308, 1}};  // body and range overflow
  cs.insert(cs.end(), kCandles.begin(), kCandles.end());
  const Values got = candle_values({"Rvi", {U(1)}}, cs);
  const Values fresh = candle_values({"Rvi", {U(1)}}, kCandles);
  // Once the bad candle leaves the four-candle window, each value equals the fresh run's value one
  // step earlier.
  EXPECT_TRUE(same(got[4], fresh[3]));
  EXPECT_TRUE(same(got[5], fresh[4]));
}

}  // namespace
}  // namespace velmor::indicators
