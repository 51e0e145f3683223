#include "indicators/candle/better_volume.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace better_volume_test {

using namespace testing;

Built better(std::uint64_t n) { return {"BetterVolume", {U(n)}}; }

TEST(BetterVolume, ChecksWarmUpAndBadCandles) {
  expect_period_type("BetterVolume", 14);
}

TEST(BetterVolume, ClassesAgainstTheEarlierBars) {
  const Candles cs = {
      {0, 10, 12, 8, 11, 100},     // range 4: rv 400, v/r 25
      {0, 11, 11, 11, 11, 50},     // no range: never a churn bar
      {0, 11, 13, 10, 10, 200},    // rv 600 > 400, v/r 66.7 > 25: 4
      {0, 10, 11, 9, 9.5, 30},     // volume below 50 and 200: 1
      {0, 9.5, 10, 9.5, 9.5, 60},  // v/r 120 > 66.7 only: 2
      {0, 9.5, 20, 9, 9, 40},      // rv 440 > 60 and 30, a falling body: -3
      {0, 9, 9, 9, 9, 1000},       // none: 0
      {0, 9, 10, 9, 9.5, 100},     // v/r 100 > 3.6; the flat bar before does not count: 2
  };
  EXPECT_EQ(candle_values(better(3), cs), (Values{std::nullopt, std::nullopt, 4.0, 1.0, 2.0, -3.0, 0.0, 2.0}));
}

TEST(BetterVolume, WithoutEarlierBarsEveryBarIsAClimax) {
  // With range (even without volume) also a churn bar; without range not.
  EXPECT_EQ(candle_values(better(1), {{0, 10, 12, 8, 11, 100}, {0, 11, 11, 11, 11, 50}, {0, 11, 12, 9, 10, 0}}),
            (Values{4.0, 3.0, 4.0}));
}

}  // namespace
}  // namespace velmor::indicators
