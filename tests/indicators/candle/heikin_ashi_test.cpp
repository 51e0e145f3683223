/*
 * Tests the HeikinAshi and SmoothedHeikinAshi indicators, built by name through the fixture's make
 * and run. Worked candles check the four held outputs and the step value. A constant series checks
 * that the smoothed form returns that price once warm. The warm-up and refusal cases cover the
 * period limits.
 */
#include "indicators/candle/heikin_ashi.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace heikin_ashi_test {

using namespace testing;

const Built kPlain{"HeikinAshi", {}};
Built smoothed(std::uint64_t n) { return {"SmoothedHeikinAshi", {U(n)}}; }

Outputs ha(double o, double h, double l, double c) { return {{"open", o}, {"high", h}, {"low", l}, {"close", c}}; }

// Candle 10, 14, 8, 12 gives close 44 / 4 = 11 and open (10 + 12) / 2 = 11. The next candle gives
// close 48 / 4 = 12 and open (11 + 11) / 2 = 11, the mean of the previous open and close.
TEST(HeikinAshi, WorkedCandles) {
  // Smoothing over one bar leaves every price as it is.
  for (const Built& b : {kPlain, smoothed(1)}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    const auto steps = run(**a, {{0, 10, 14, 8, 12, 1}, {0, 12, 13, 11, 12, 1}});
    EXPECT_EQ(steps[0].outputs, ha(11, 14, 8, 11)) << b.name;
    EXPECT_EQ(steps[1].outputs, ha(11, 13, 11, 12)) << b.name;
    EXPECT_EQ(*steps[1].value, 11.0) << b.name;
  }
}

TEST(SmoothedHeikinAshi, ConstantCandlesGiveThatPrice) {
  auto a = make(smoothed(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(6, core::Candle{0, 8.0, 8.0, 8.0, 8.0, 1.0}));
  // With period 3, the second candle still has no value.
  EXPECT_FALSE(steps[1].value);
  for (std::size_t i = 2; i < 6; ++i) EXPECT_EQ(steps[i].outputs, ha(8, 8, 8, 8)) << i;
}

TEST(HeikinAshi, WarmUpsAndRefusals) {
  // The plain form and period 1 give a value from the first candle; period 14 gives one from the
  // fourteenth.
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{kPlain, 1}, {smoothed(1), 1}, {smoothed(14), 14}}) {
    expect_warm_up(c);
  }
  expect_refused({smoothed(0), core::IndicatorError::period_zero()});
  expect_refused({smoothed(kMax + 1), core::IndicatorError::max_period()});
}

}  // namespace
}  // namespace velmor::indicators
