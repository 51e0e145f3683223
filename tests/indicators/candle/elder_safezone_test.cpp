#include "indicators/candle/elder_safezone.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace elder_safezone_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }
Outputs stop(double v, double d) { return {{"value", v}, {"direction", d}}; }


TEST(ElderSafeZone, ConstructionChecksInOrder) {
  for (const auto& r : std::vector<Refusal>{
           {{"ElderSafeZone", {U(0), F(0.0)}}, Error::period_zero()},
           {{"ElderSafeZone", {U(kMax + 1), F(-1.0)}}, Error::max_period()},
           {{"ElderSafeZone", {U(5), F(0.0)}}, Error::multiplier_not_positive()},
           {{"ElderSafeZone", {U(5), F(-2.5)}}, Error::multiplier_not_positive()},
       })
    expect_refused(r);
  EXPECT_TRUE(make({"ElderSafeZone", {U(kMax), F(2.5)}}));
}

TEST(ElderSafeZone, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"ElderSafeZone", {U(1), F(2.0)}}, 2},
           {{"ElderSafeZone", {U(5), F(2.5)}}, 6},
           {{"ElderSafeZone", {U(22), F(1.0)}}, 23},
       }) {
    expect_warm_up(c);
  }
}

TEST(ElderSafeZone, WorkedExample) {
  // n = 2, m = 2. Penetrations (down, up): (1, 1), (0, 1), (0, 0.5),
  // (2, 0), (1, 0), (0, 3); only the positive ones are averaged.
  auto a = make({"ElderSafeZone", {U(2), F(2.0)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(10, 8, 9), bar(11, 7, 10), bar(12, 9, 11), bar(12.5, 10, 12), bar(11, 8, 8.5),
                           bar(10, 7, 9), bar(13, 9, 12.5)});
  EXPECT_FALSE(s[1].value);
  EXPECT_TRUE(same_outputs(s[2].outputs, stop(9.0 - 1.0 * 2.0, 1.0)));  // first value long
  // No penetration of the lows in the window: the stop is the low itself,
  // ratcheted up.
  EXPECT_TRUE(same_outputs(s[3].outputs, stop(10.0, 1.0)));
  // 8.5 closes below 10: short at the high plus the average up-penetration.
  EXPECT_TRUE(same_outputs(s[4].outputs, stop(11.0 + 0.5 * 2.0, -1.0)));
  EXPECT_TRUE(same_outputs(s[5].outputs, stop(10.0 + 0.0 * 2.0, -1.0)));
  // 12.5 closes above 10: long again from the low.
  EXPECT_TRUE(same_outputs(s[6].outputs, stop(9.0 - 1.0 * 2.0, 1.0)));
  EXPECT_EQ(s[6].value, 7.0);
}

TEST(ElderSafeZone, CloseOnTheStopKeepsTheSide) {
  auto a = make({"ElderSafeZone", {U(2), F(2.0)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(10, 8, 9), bar(11, 7, 10), bar(12, 9, 11), bar(12.5, 10, 12), bar(11, 10, 10)});
  EXPECT_TRUE(same_outputs(s[4].outputs, stop(10.0, 1.0)));
}

TEST(ElderSafeZone, SumsRecoverFromAnOverflowingPenetration) {
  // A fall from a low of 1e308 to -1e308 is an infinite penetration; once
  // it has left the window the values are those of a run without it.
  const Candles tail = {bar(12, 9, 11), bar(12.5, 10, 12), bar(11, 8, 8.5), bar(10, 7, 9), bar(13, 9, 12.5)};
  Candles huge = {bar(1.5e308, 1e308, 1.2e308), bar(11, -1e308, 10)};
  Candles plain = {bar(10, 8, 9), bar(11, 7, 10)};
  huge.insert(huge.end(), tail.begin(), tail.end());
  plain.insert(plain.end(), tail.begin(), tail.end());
  auto a = make({"ElderSafeZone", {U(2), F(2.0)}});
  auto b = make({"ElderSafeZone", {U(2), F(2.0)}});
  ASSERT_TRUE(a && b);
  const auto x = run(**a, huge);
  const auto y = run(**b, plain);
  EXPECT_FALSE(std::isfinite(*x[2].value));
  // From the fourth candle on the window holds the same penetrations and
  // the stop has ratcheted to the same level.
  for (std::size_t i = 3; i < x.size(); ++i) EXPECT_TRUE(same_outputs(x[i].outputs, y[i].outputs)) << i;
}

}  // namespace
}  // namespace velmor::indicators
