/*
 * Tests VolumeWeightedMacd: its argument checks through the shared MACD refusal list, the limit
 * and the warm-up. Worked values show closes weighted by volume, falling back to plain means of
 * closes when a window has no volume. The warm-up is slow + signal - 1, so 3, 5 and 2 give 6.
 */
#include "indicators/candle/volume_weighted_macd.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/close/macd_fixture.hpp"

namespace velmor::indicators {
namespace volume_weighted_macd_test {

using namespace testing;
using Error = core::IndicatorError;

TEST(VolumeWeightedMacd, ConstructionChecksInOrderAndWarmUp) {
  const Error order = Error::invalid_period("fast period must be strictly less than slow period");
  for (const auto& r : macd_period_refusals("VolumeWeightedMacd", order)) expect_refused(r);
  EXPECT_TRUE(make({"VolumeWeightedMacd", {U(kMax - 1), U(kMax), U(kMax)}}));  // at the limit
  expect_warm_up({{"VolumeWeightedMacd", {U(3), U(5), U(2)}}, 6});
}

TEST(VolumeWeightedMacd, ZeroVolumeGivesTheDifferenceOfMeanCloses) {
  Candles cs;
  for (double c : {10.0, 12.0, 11.0, 15.0, 14.0, 18.0}) cs.push_back({0, c, c, c, c, 0.0});
  auto a = make({"VolumeWeightedMacd", {U(2), U(3), U(2)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  // The main value is the MACD line. The signal seeds with the mean of the first two line values,
  // m3 and m4.
  const double m3 = 23.0 / 2.0 - 33.0 / 3.0;  // closes 3: (12 + 11) / 2 - (10 + 12 + 11) / 3
  const double m4 = 26.0 / 2.0 - 38.0 / 3.0;
  const double sig4 = (m3 + m4) / 2.0;
  EXPECT_EQ(values_of(steps), (Values{std::nullopt, std::nullopt, std::nullopt, m4, 29.0 / 2.0 - 40.0 / 3.0,
                                      32.0 / 2.0 - 47.0 / 3.0}));
  EXPECT_TRUE(same_outputs(steps[3].outputs, macd_held(m4, sig4)));
}

TEST(VolumeWeightedMacd, WeightsByVolume) {
  const Candles cs = {{0, 10, 10, 10, 10, 1}, {0, 20, 20, 20, 20, 3}, {0, 30, 30, 30, 30, 1}, {0, 40, 40, 40, 40, 0}};
  auto a = make({"VolumeWeightedMacd", {U(1), U(2), U(1)}});
  ASSERT_TRUE(a);
  const double m2 = 20.0 - 70.0 / 4.0;
  const double m3 = 30.0 - 90.0 / 4.0;
  // The 40 bar has zero volume, so fast 1 falls back to its close 40. The slow window weights 30
  // by 1 and 40 by 0, giving 30.
  const double m4 = 40.0 - 30.0 / 1.0;
  EXPECT_EQ(values_of(run(**a, cs)), (Values{std::nullopt, m2, m3, m4}));
}

}  // namespace volume_weighted_macd_test
}  // namespace velmor::indicators
