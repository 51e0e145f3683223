#include "indicators/candle/ultimate_oscillator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace ultimate_oscillator_test {

using namespace testing;

TEST(UltimateOscillator, ChecksAndWarmUp) {
  const auto zero = core::IndicatorError::period_zero();
  const auto max = core::IndicatorError::max_period();
  for (const auto& r : std::vector<Refusal>{{{"UltimateOscillator", {U(kMax + 1), U(0), U(3)}}, zero},
                                            {{"UltimateOscillator", {U(kMax + 1), U(2), U(3)}}, max},
                                            {{"UltimateOscillator", {U(1), U(kMax + 1), U(3)}}, max},
                                            {{"UltimateOscillator", {U(1), U(2), U(kMax + 1)}}, max}})
    expect_refused(r);
  EXPECT_TRUE(make({"UltimateOscillator", {U(kMax), U(kMax), U(kMax)}}));
  expect_warm_up({{"UltimateOscillator", {U(7), U(14), U(28)}}, 29});
  expect_warm_up({{"UltimateOscillator", {U(28), U(14), U(7)}}, 29});
}

// A prime, then pairs (bp, tr) of (2, 3), (1, 2), (1, 4), (0, 3).
const Candles kCandles = {
    {0, 10, 10, 10, 10, 1}, {0, 10, 12, 9, 11, 1}, {0, 12, 13, 11, 12, 1}, {0, 9, 12, 8, 9, 1}, {0, 9, 11, 8, 8, 1}};

TEST(UltimateOscillator, WeightsGoByPosition) {
  // Horizons 1, 2, 3 on the fourth candle: (1, 4), (2, 6), (4, 9).
  const double v4 = ((((2.0 / 6.0) * 2.0) + (1.0 / 4.0) * 4.0) + 4.0 / 9.0) * 100.0 / 7.0;
  // Then (0, 3), (1, 7), (2, 9).
  const double v5 = ((((1.0 / 7.0) * 2.0) + (0.0 / 3.0) * 4.0) + 2.0 / 9.0) * 100.0 / 7.0;
  EXPECT_EQ(candle_values({"UltimateOscillator", {U(1), U(2), U(3)}}, kCandles),
            (Values{std::nullopt, std::nullopt, std::nullopt, v4, v5}));
  // The 3-bar horizon first takes the weight 4.
  const double r4 = ((((2.0 / 6.0) * 2.0) + (4.0 / 9.0) * 4.0) + 1.0 / 4.0) * 100.0 / 7.0;
  EXPECT_EQ(candle_values({"UltimateOscillator", {U(3), U(2), U(1)}}, kCandles)[3],
            std::optional<double>(r4));
}

TEST(UltimateOscillator, NoRangeGivesFifty) {
  const Candles flat(6, core::Candle{0, 10, 10, 10, 10, 1});
  EXPECT_EQ(candle_values({"UltimateOscillator", {U(2), U(1), U(3)}}, flat),
            (Values{std::nullopt, std::nullopt, std::nullopt, 50.0, 50.0, 50.0}));
}

TEST(UltimateOscillator, RecoversOnceAnOverflowingPairHasLeft) {
  // Both sums overflow on the second candle; each later sum is taken from
  // the pairs held, (0, 0) and then (1e308 - 9e307) twice.
  const Candles cs = {{0, 0, 0, 0, 0, 1},
                      {0, 0, 1e308, -1e308, 1e308, 1},
                      {0, 1e308, 1e308, 1e308, 1e308, 1},
                      {0, 1e308, 1e308, 9e307, 1e308, 1}};
  const Values v = candle_values({"UltimateOscillator", {U(1), U(1), U(1)}}, cs);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_TRUE(v[1] && std::isnan(*v[1]));
  EXPECT_EQ(v[2], std::optional<double>(50.0));
  EXPECT_EQ(v[3], std::optional<double>(100.0));
}

// The swing's true ranges overflow every horizon's sum; each recovers the
// window's value, as over the twin walk, one horizon after the recount that
// held the swing.
TEST(UltimateOscillator, RecoversTheWindowsValuesAfterAnOverflow) {
  const Candles walk = rough_candles(300);
  expect_twin({{"UltimateOscillator", {U(3), U(5), U(9)}}, with_swing(walk, 50), walk, settled(52, 9)});
}

}  // namespace ultimate_oscillator_test
}  // namespace velmor::indicators
