/*
 * Tests TradeVolumeIndex, whose single parameter is a min_tick. Negative values down to the
 * smallest subnormal are refused, while -0.0 and 0 build with a warm-up of 2. Volumes then
 * accumulate, signed by the last move larger than min_tick.
 */
#include "indicators/candle/trade_volume_index.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace trade_volume_index_test {

using namespace testing;

// High and low sit one unit either side of the close; only close and volume affect this indicator.
core::Candle bar(double c, double v) { return {0, c, c + 1.0, c - 1.0, c, v}; }
Built tvi(double min_tick) { return {"TradeVolumeIndex", {F(min_tick)}}; }

TEST(TradeVolumeIndex, ChecksWarmUpAndBadCandles) {
  const auto refused = core::IndicatorError::invalid_parameter("trade volume index min_tick must be finite and non-negative");
  expect_refused({tvi(-1.0), refused});
  expect_refused({tvi(-5e-324), refused});
  for (double ok : {-0.0, 0.0, 0.25}) {
    EXPECT_TRUE(make(tvi(ok))) << ok;
    expect_warm_up({tvi(ok), 2});
  }
}

TEST(TradeVolumeIndex, VolumeSignedByTheLastSignificantMove) {
  // With min_tick 0: flat 0, up 5, still up +7 = 12, down -11 = 1, -13 = -12, up +17 = 5. With 0.5
  // the drop of exactly 0.5 leaves the direction up: 23, 36, 53.
  const Candles cs = {bar(10, 2), bar(10, 3), bar(11, 5), bar(11, 7), bar(10.5, 11), bar(10.5, 13), bar(10.75, 17)};
  // min_tick 0: every strict move turns it; 0 until the first move.
  expect_candle_values(tvi(0.0), cs, {std::nullopt, 0.0, 5.0, 12.0, 1.0, -12.0, 5.0});
  // min_tick 0.5: a move of exactly 0.5 is not enough.
  expect_candle_values(tvi(0.5), cs, {std::nullopt, 0.0, 5.0, 12.0, 23.0, 36.0, 53.0});
}

}  // namespace
}  // namespace velmor::indicators
