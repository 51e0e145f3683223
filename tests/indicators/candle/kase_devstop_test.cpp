#include "indicators/candle/kase_devstop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace kase_devstop_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }
Outputs stop(double v, double d) { return {{"value", v}, {"direction", d}}; }


TEST(KaseDevStop, ConstructionChecksInOrder) {
  const std::string text = "Kase DevStop period must be >= 2";
  for (const auto& r : std::vector<Refusal>{
           {{"KaseDevStop", {U(0), F(2.0)}}, Error::invalid_period(text)},
           {{"KaseDevStop", {U(1), F(0.0)}}, Error::invalid_period(text)},
           {{"KaseDevStop", {U(kMax + 1), F(0.0)}}, Error::max_period()},
           {{"KaseDevStop", {U(2), F(0.0)}}, Error::multiplier_not_positive()},
           {{"KaseDevStop", {U(2), F(-1.0)}}, Error::multiplier_not_positive()},
       })
    expect_refused(r);
  EXPECT_TRUE(make({"KaseDevStop", {U(kMax), F(2.0)}}));
}

TEST(KaseDevStop, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"KaseDevStop", {U(2), F(1.0)}}, 3},
           {{"KaseDevStop", {U(5), F(2.0)}}, 6},
           {{"KaseDevStop", {U(20), F(0.5)}}, 21},
       }) {
    expect_warm_up(c);
  }
}

TEST(KaseDevStop, WorkedExample) {
  // n = 2, m = 2. Two-bar ranges 2, 2, 3, 5, 4.
  auto a = make({"KaseDevStop", {U(2), F(2.0)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(10, 8, 9), bar(10, 8, 9), bar(10, 8, 9.5), bar(11, 9.5, 10.5), bar(10, 6, 6.5),
                           bar(8, 6.5, 7.8)});
  EXPECT_FALSE(s[1].value);
  // Equal ranges: no deviation, dev is the range.
  EXPECT_TRUE(same_outputs(s[2].outputs, stop(10.0 - 2.0, 1.0)));
  // Ranges 2, 3 about the centre 2: q = 0.5, variance fma(2, -0.25, 1) = 0.5;
  // the extreme 11 less dev stays below the ratcheted 8.
  EXPECT_TRUE(same_outputs(s[3].outputs, stop(8.0, 1.0)));
  // Ranges 3, 5 re-centred on 4: variance 2. 8 > 6.5 flips to short from
  // the low.
  const double dev4 = 4.0 + 2.0 * std::sqrt(2.0);
  EXPECT_TRUE(same_outputs(s[4].outputs, stop(6.0 + dev4, -1.0)));
  // Ranges 5, 4 about 4: q = 0.5, mean 4.5, variance 0.5; the stop falls.
  const double dev5 = 4.5 + 2.0 * std::sqrt(0.5);
  EXPECT_TRUE(same_outputs(s[5].outputs, stop(6.0 + dev5, -1.0)));
}

TEST(KaseDevStop, CloseOnTheStopKeepsTheSide) {
  // Equal ranges of 2 from the high 10: the stop is 8; a close of 8 stays
  // long.
  auto a = make({"KaseDevStop", {U(2), F(2.0)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(10, 8, 9), bar(10, 8, 9), bar(10, 8, 9.5), bar(10, 8, 8)});
  EXPECT_TRUE(same_outputs(s[3].outputs, stop(8.0, 1.0)));
}

}  // namespace
}  // namespace velmor::indicators
