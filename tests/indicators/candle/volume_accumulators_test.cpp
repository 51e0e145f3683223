#include "indicators/candle/volume_accumulators.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace volume_accumulators_test {

using namespace testing;

// A candle flat at its close.
core::Candle flat(double c, double v) { return {0, c, c, c, c, v}; }

const Built kObv{"Obv", {}};
const Built kPvi{"Pvi", {}};
const Built kNvi{"Nvi", {}};
const Built kAdl{"Adl", {}};
const Built kVpt{"VolumePriceTrend", {}};
const Built kWad{"Wad", {}};
const Built kIntensity{"IntradayIntensity", {}};
const Built kMfi{"MarketFacilitationIndex", {}};

TEST(VolumeAccumulators, FirstValueAtWarmUpAndBadCandlesLeaveNoTrace) {
  for (const auto& [b, w] : std::vector<std::pair<Built, std::uint64_t>>{
           {kObv, 1}, {kPvi, 1}, {kNvi, 1}, {kAdl, 1}, {kVpt, 1}, {kWad, 2}, {kIntensity, 1}, {kMfi, 1}}) {
    expect_warm_up({b, w});
  }
  // The facilitation index answers exactly on the bars with volume.
  const Candles cs = rough_candles(60);
  const Values v = candle_values(kMfi, cs);
  for (std::size_t i = 0; i < cs.size(); ++i) EXPECT_EQ(v[i].has_value(), cs[i].volume != 0.0) << i;
}

TEST(VolumeAccumulators, ObvAddsOnRisesAndTakesOnFalls) {
  expect_candle_values(kObv, {flat(10, 5), flat(11, 6), flat(11, 7), flat(10, 8)}, {0.0, 6.0, 6.0, -2.0});
}

TEST(VolumeAccumulators, VolumeIndexesMoveOnlyWithTheirVolume) {
  const Candles cs = {flat(10, 100), flat(11, 150), flat(12, 150), flat(9, 100), flat(10, 120)};
  const double up = ((11.0 - 10.0) / 10.0) * 1000.0 + 1000.0;
  const double up2 = ((10.0 - 9.0) / 9.0) * up + up;
  expect_candle_values(kPvi, cs, {1000.0, up, up, up, up2});
  const double down = ((9.0 - 12.0) / 12.0) * 1000.0 + 1000.0;
  expect_candle_values(kNvi, cs, {1000.0, 1000.0, 1000.0, down, down});
  // A zero previous close leaves the index where it was.
  expect_candle_values(kPvi, {flat(0, 1), flat(5, 2)}, {1000.0, 1000.0});
  expect_candle_values(kNvi, {flat(0, 2), flat(5, 1)}, {1000.0, 1000.0});
}

TEST(VolumeAccumulators, AdlAddsTheMoneyFlowVolume) {
  // Close at the high adds the volume, at the low takes it, no range adds 0.
  const Candles cs = {{0, 10, 12, 8, 12, 100}, {0, 12, 12, 8, 8, 10}, {0, 9, 9, 9, 9, 50}, {0, 9, 12, 8, 11, 7}};
  const double last = 90.0 + 7.0 * (((11.0 - 8.0) - (12.0 - 11.0)) / 4.0);
  expect_candle_values(kAdl, cs, {100.0, 90.0, 90.0, last});
}

TEST(VolumeAccumulators, VolumePriceTrendSumsRelativeMoves) {
  const double second = 100.0 * ((11.0 - 10.0) / 10.0) + 0.0;
  const double third = 40.0 * ((0.0 - 11.0) / 11.0) + second;
  // After a zero close the move counts as 0.
  expect_candle_values(kVpt, {flat(10, 5), flat(11, 100), flat(0, 40), flat(3, 70)}, {0.0, second, third, 70.0 * 0.0 + third});
}

TEST(VolumeAccumulators, WadFromTheTrueLowAndHigh) {
  // Up to 12 with low 11 above the previous close: 12 - min(11, 10) = 2.
  // Down to 9 with high 13: 9 - max(13, 12) = -4. Unchanged: 0.
  const Candles cs = {{0, 10, 10, 10, 10, 1}, {0, 11, 12, 11, 12, 1}, {0, 12, 13, 9, 9, 1}, {0, 9, 15, 1, 9, 1}};
  expect_candle_values(kWad, cs, {std::nullopt, 2.0, -2.0, -2.0});
  // A rise whose low is below the previous close measures from the low.
  expect_candle_values(kWad, {flat(10, 1), {0, 10, 12, 8, 11, 1}}, {std::nullopt, 11.0 - 8.0});
}

TEST(VolumeAccumulators, PerBarMeasures) {
  expect_candle_values(kIntensity, {{0, 10, 12, 8, 11, 10}, flat(7, 30)}, {(10.0 * ((22.0 - 12.0) - 8.0)) / 4.0, 0.0});
  expect_candle_values(kMfi, {{0, 10, 12, 8, 11, 0}, {0, 10, 12, 8, 11, 8}}, {std::nullopt, 4.0 / 8.0});
}

}  // namespace
}  // namespace velmor::indicators
