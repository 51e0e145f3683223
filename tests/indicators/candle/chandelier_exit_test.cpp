/*
 * Checks ChandelierExit and ChandeKrollStop, stops built from an average true range and a window's
 * highest high and lowest low. It tests warm-ups, the order of refusals and exact stops. steps
 * keeps each candle's value and named outputs. pair spells out the two outputs, which same_outputs
 * compares bit for bit.
 */
#include "indicators/candle/chandelier_exit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace chandelier_exit_test {

using namespace testing;
using Error = core::IndicatorError;

// Open equals close, so only high, low and close shape the true range.
core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }

std::vector<Step> steps(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? run(**a, cs) : std::vector<Step>{};
}

Outputs pair(std::string_view a, double x, std::string_view b, double y) { return {{a, x}, {b, y}}; }

// ChandelierExit warms up over n, and ChandeKrollStop over p + q - 1, so (3, 2) gives 4.
TEST(AtrChannelExits, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"ChandelierExit", {U(1), F(3.0)}}, 1},
           {{"ChandelierExit", {U(22), F(3.0)}}, 22},
           {{"ChandeKrollStop", {U(1), F(1.0), U(1)}}, 1},
           {{"ChandeKrollStop", {U(3), F(1.0), U(2)}}, 4},
           {{"ChandeKrollStop", {U(10), F(1.5), U(9)}}, 18},
       }) {
    expect_warm_up(c);
  }
}

// A multiplier that is not positive is refused before any period check. ChandeKrollStop checks its
// third period before its first, so q above kMax wins over p = 0.
TEST(AtrChannelExits, ConstructionChecksInOrder) {
  for (const auto& r : std::vector<Refusal>{
           {{"ChandelierExit", {U(0), F(0.0)}}, Error::multiplier_not_positive()},
           {{"ChandelierExit", {U(5), F(-1.0)}}, Error::multiplier_not_positive()},
           {{"ChandelierExit", {U(0), F(3.0)}}, Error::period_zero()},
           {{"ChandelierExit", {U(kMax + 1), F(3.0)}}, Error::max_period()},
           {{"ChandeKrollStop", {U(5), F(0.0), U(0)}}, Error::multiplier_not_positive()},
           {{"ChandeKrollStop", {U(0), F(1.0), U(0)}}, Error::period_zero()},
           {{"ChandeKrollStop", {U(0), F(1.0), U(kMax + 1)}}, Error::max_period()},
           {{"ChandeKrollStop", {U(kMax + 1), F(1.0), U(kMax + 1)}}, Error::max_period()},
           {{"ChandeKrollStop", {U(0), F(1.0), U(5)}}, Error::period_zero()},
           {{"ChandeKrollStop", {U(kMax + 1), F(1.0), U(5)}}, Error::max_period()},
       })
    expect_refused(r);
  auto big = make({"ChandeKrollStop", {U(kMax), F(1.0), U(kMax)}});
  ASSERT_TRUE(big);
  EXPECT_EQ((*big)->warm_up(), 2 * kMax - 1);
}

TEST(AtrChannelExits, ChandelierExitWorkedExamples) {
  // n = 1: the first candle's own range.
  const auto one = steps({"ChandelierExit", {U(1), F(3.0)}}, {bar(10, 8, 9)});
  // The long stop, which is also the value, is the highest high less the true range times the
  // multiplier: 10 - 2 * 3 = 4. The short stop adds the same amount to the lowest low.
  EXPECT_EQ(one[0].value, 10.0 - 2.0 * 3.0);
  EXPECT_TRUE(same_outputs(one[0].outputs, pair("long_stop", 4.0, "short_stop", 8.0 + 2.0 * 3.0)));
  // n = 3: true ranges 2, 3 (gap to 9), 4; the ATR is their mean, then
  // fma(atr, 2, tr) / 3 through the stored reciprocal.
  const Candles cs = {bar(10, 8, 9), bar(12, 10, 11), bar(11, 7, 8), bar(9, 8, 8.5)};
  const auto s = steps({"ChandelierExit", {U(3), F(2.0)}}, cs);
  const double atr3 = (-0.0 + 2.0 + 3.0 + 4.0) / 3.0;
  // After the window fills, the ATR becomes (atr * (n - 1) + tr) / n: (3 * 2 + 1) / 3 for a true
  // range of 1.
  const double atr4 = std::fma(atr3, 2.0, 1.0) * (1.0 / 3.0);
  EXPECT_FALSE(s[1].value);
  EXPECT_TRUE(s[1].outputs.empty());
  // The highest high 12 and lowest low 7 hold in both windows, so only the ATR moves the stops.
  EXPECT_TRUE(same_outputs(s[2].outputs, pair("long_stop", 12.0 - atr3 * 2.0, "short_stop", 7.0 + atr3 * 2.0)));
  EXPECT_TRUE(same_outputs(s[3].outputs, pair("long_stop", 12.0 - atr4 * 2.0, "short_stop", 7.0 + atr4 * 2.0)));
  EXPECT_EQ(s[3].value, 12.0 - atr4 * 2.0);
}

TEST(AtrChannelExits, ChandeKrollStopWorkedExamples) {
  const Candles cs = {bar(10, 8, 9), bar(12, 10, 11), bar(11, 7, 8), bar(9, 8, 8.5), bar(15, 9, 14)};
  // q = 1: the first-stage stops themselves, from candle p on.
  const auto q1 = steps({"ChandeKrollStop", {U(2), F(1.0), U(1)}}, cs);
  // In the first stage stop_long is the lowest low 8 plus the ATR times the multiplier, and
  // stop_short is the highest high 12 less it, with a2 = 2.5.
  const double a2 = (-0.0 + 2.0 + 3.0) / 2.0;
  EXPECT_FALSE(q1[0].value);
  EXPECT_TRUE(same_outputs(q1[1].outputs, pair("stop_long", 8.0 + a2, "stop_short", 12.0 - a2)));
  // p = 3, q = 2: first value on the fourth candle, from two first stages.
  const auto s = steps({"ChandeKrollStop", {U(3), F(2.0), U(2)}}, cs);
  const double atr3 = (-0.0 + 2.0 + 3.0 + 4.0) / 3.0;
  const double atr4 = std::fma(atr3, 2.0, 1.0) * (1.0 / 3.0);
  const double atr5 = std::fma(atr4, 2.0, 6.5) * (1.0 / 3.0);  // tr = 15 - 8.5
  EXPECT_FALSE(s[2].value);
  const double long3 = 7.0 + atr3 * 2.0, long4 = 7.0 + atr4 * 2.0, long5 = 7.0 + atr5 * 2.0;
  const double short3 = 12.0 - atr3 * 2.0, short4 = 12.0 - atr4 * 2.0, short5 = 15.0 - atr5 * 2.0;
  // The second stage keeps the lowest stop_long and the highest stop_short of the last q first
  // stages. By the fifth candle the highest high has become 15.
  EXPECT_TRUE(same_outputs(s[3].outputs, pair("stop_long", std::min(long3, long4), "stop_short",
                                              std::max(short3, short4))));
  EXPECT_TRUE(same_outputs(s[4].outputs, pair("stop_long", std::min(long4, long5), "stop_short",
                                              std::max(short4, short5))));
}

}  // namespace
}  // namespace velmor::indicators
