/*
 * Tests TtmSqueeze built from a period and two multipliers, reading its squeeze flag and momentum
 * outputs. A constant series and a straight line of closes check the values, the second with one
 * multiplier set either side of the squeeze threshold. Warm-ups and the order of refusals follow.
 */
#include "indicators/candle/ttm_squeeze.hpp"

#include <gtest/gtest.h>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace ttm_squeeze_test {

using namespace testing;

Built ttm(std::uint64_t n, double bb, double kc) { return {"TtmSqueeze", {U(n), F(bb), F(kc)}}; }

core::Candle flat(double p) { return {0, p, p, p, p, 1.0}; }

TEST(TtmSqueeze, ConstantSeriesIsSqueezedWithNoMomentum) {
  auto a = make(ttm(5, 2.0, 1.5));
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(8, flat(42.0)));
  // From the fifth candle, a period of 5 sees no deviation and no range, so the squeeze flag is 1
  // and momentum is 0.
  for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(steps[i].outputs, (Outputs{{"squeeze", 1.0}, {"momentum", 0.0}})) << i;
}

TEST(TtmSqueeze, MomentumIsTheFittedNewestClose) {
  // Closes 1..4 on a line about a basis of 2.5: the line ends at 1.5.
  // Deviation sqrt(1.25) x 2 = 2.236; ATR (0 + 1 + 1 + 1) / 4 = 0.75.
  struct Case {
    double kc;
    double squeeze;
  };
  // The average range 0.75 times 1.5 is 1.125, below the 2.236 deviation band, so no squeeze.
  // Times 3.0 it is 2.25, just above, so squeeze.
  for (const Case& c : std::vector<Case>{{1.5, 0.0}, {3.0, 1.0}}) {
    auto a = make(ttm(4, 2.0, c.kc));
    ASSERT_TRUE(a);
    const auto steps = run(**a, {flat(1.0), flat(2.0), flat(3.0), flat(4.0)});
    EXPECT_EQ(steps[3].outputs, (Outputs{{"squeeze", c.squeeze}, {"momentum", 1.5}})) << c.kc;
  }
}

TEST(TtmSqueeze, WarmUpsAndRefusals) {
  // The warm-up equals the period.
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{ttm(20, 2.0, 1.5), 20}, {ttm(2, 1.0, 1.0), 2}}) {
    expect_warm_up(c);
  }
  const auto small = core::IndicatorError::invalid_period("TTM squeeze needs period >= 2 for the momentum regression");
  // The period is checked before either multiplier: 0 and 1 give the same error even with a NaN
  // multiplier, and kMax + 1 wins over a zero multiplier. Zero, negative and NaN multipliers are
  // refused in either position.
  for (const Refusal& r : std::vector<Refusal>{{ttm(0, 2.0, 1.5), small},
                                               {ttm(1, kNan, 1.5), small},
                                               {ttm(kMax + 1, 0.0, 1.5), core::IndicatorError::max_period()},
                                               {ttm(14, 0.0, 1.5), core::IndicatorError::multiplier_not_positive()},
                                               {ttm(14, 2.0, -1.0), core::IndicatorError::multiplier_not_positive()},
                                               {ttm(14, 2.0, kNan), core::IndicatorError::multiplier_not_positive()}})
    expect_refused(r);
}

}  // namespace
}  // namespace velmor::indicators
