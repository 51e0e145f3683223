/*
 * Checks CandleVolume (close less open as body) and Equivolume (high less low as height). Both
 * also output a width: the candle's volume over the average volume of the last n candles.
 */
#include "indicators/candle/candle_volume.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace candle_volume_test {

using namespace testing;

Built body(std::uint64_t n) { return {"CandleVolume", {U(n)}}; }
Built height(std::uint64_t n) { return {"Equivolume", {U(n)}}; }

TEST(CandleVolume, ExtentAndRelativeWidth) {
  const Candles candles = {{0, 10, 12, 9, 11, 100}, {0, 11, 13, 10, 10.5, 300}, {0, 10, 10, 10, 10, 0}};
  auto a = make(body(2));
  auto b = make(height(2));
  ASSERT_TRUE(a && b);
  const auto bs = run(**a, candles);
  const auto hs = run(**b, candles);
  EXPECT_FALSE(bs[0].value);
  // The average volume is 200, so the width is 1.5. The third candle has no volume and a flat
  // range, so both of its outputs are 0.
  const double avg2 = (100.0 + 300.0) / 2.0;
  EXPECT_EQ(bs[1].outputs, (Outputs{{"body", 10.5 - 11.0}, {"width", 300.0 / avg2}}));  // bearish: negative
  EXPECT_EQ(hs[1].outputs, (Outputs{{"height", 3.0}, {"width", 300.0 / avg2}}));
  EXPECT_EQ(hs[2].outputs, (Outputs{{"height", 0.0}, {"width", 0.0}}));
}

TEST(CandleVolume, ZeroVolumeAndPeriodOne) {
  auto a = make(body(3));
  ASSERT_TRUE(a);
  // With every volume zero, the width of each finished value must be 0, not the NaN of 0 / 0.
  for (const auto& s : run(**a, Candles(5, core::Candle{0, 1, 2, 1, 2, 0}))) {
    if (s.value) {
      EXPECT_EQ(s.outputs[1].second, 0.0);
    }
  }
  auto b = make(height(1));
  ASSERT_TRUE(b);
  const Candles rough = rough_candles(50);
  const auto steps = run(**b, rough);
  for (std::size_t i = 0; i < rough.size(); ++i) {
    // At period 1 the average is the candle's own volume, so the width is 1, or 0 on
    // rough_candles' zero-volume bars.
    EXPECT_EQ(steps[i].outputs[1].second, rough[i].volume > 0.0 ? 1.0 : 0.0) << i;
    EXPECT_GE(steps[i].outputs[0].second, 0.0) << i;
  }
}

TEST(CandleVolume, WarmUpsAndRefusals) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{body(1), 1}, {body(14), 14}, {height(14), 14}}) {
    expect_warm_up(c);
  }
  expect_refused({body(0), core::IndicatorError::period_zero()});
  expect_refused({height(kMax + 1), core::IndicatorError::max_period()});
}

}  // namespace
}  // namespace velmor::indicators
