#include "indicators/candle/reversal_detectors.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace reversal_detectors_test {

using namespace testing;
using Error = core::IndicatorError;

core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }
core::Candle at(double c) { return bar(c, c, c); }


TEST(ZigZag, ConstructionChecks) {
  const auto e = Error::invalid_period("ZigZag threshold must be a finite fraction in (0, 1)");
  for (double t : {0.0, -0.5, 1.0, 2.0, kNan, kInf, -kInf}) expect_refused({{"ZigZag", {F(t)}}, e});
  auto ok = make({"ZigZag", {F(0.999)}});
  ASSERT_TRUE(ok);
  EXPECT_EQ((*ok)->warm_up(), 2u);
}

TEST(ZigZag, WorkedExample) {
  // theta = 0.1: highs 100, 105, then a low of 94.5 <= 0.9 x 105 confirms
  // the swing high 105; the down-swing starts at 94.5, extends to 93, and a
  // high of 103 >= 1.1 x 93 confirms the swing low.
  auto a = make({"ZigZag", {F(0.1)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(100, 99, 99.5), bar(105, 103, 104), bar(104, 94.5, 95), bar(96, 93, 94),
                           bar(103, 95, 102), bar(104, 101, 103)});
  EXPECT_FALSE(s[0].value || s[1].value || s[3].value || s[5].value);
  EXPECT_EQ(s[2].value, 105.0);
  EXPECT_TRUE(same_outputs(s[2].outputs, {{"swing", 105.0}, {"direction", 1.0}}));
  EXPECT_TRUE(same_outputs(s[3].outputs, s[2].outputs));  // held between confirmations
  EXPECT_EQ(s[4].value, 93.0);
  EXPECT_TRUE(same_outputs(s[4].outputs, {{"swing", 93.0}, {"direction", -1.0}}));
}

TEST(ZigZag, NewExtremeIsNotTestedOnItsOwnBar) {
  // The bar making a new high of 110 also has a low far below 0.9 x 110: it
  // only moves the extreme; the next bar's low confirms.
  auto a = make({"ZigZag", {F(0.1)}});
  ASSERT_TRUE(a);
  const auto s = run(**a, {bar(100, 99, 99.5), bar(110, 90, 95), bar(100, 99.5, 99.7), bar(99.8, 99.2, 99.5)});
  EXPECT_FALSE(s[1].value);
  EXPECT_FALSE(s[2].value);  // lows above 0.9 x 110
  EXPECT_FALSE(s[3].value);
  const auto t = run(**a, {bar(99, 90, 95)});
  EXPECT_EQ(t[0].value, 110.0);
}

TEST(ZigZag, BadCandlesLeaveNoTrace) {
  const Candles clean = {bar(100, 99, 99.5), bar(105, 103, 104), bar(104, 94.5, 95), bar(96, 93, 94),
                         bar(103, 95, 102)};
  Candles dirty;
  for (const auto& c : clean) {
    dirty.push_back(c);
    for (const auto& b : broken_variants(c)) dirty.push_back(b);
  }
  auto a = make({"ZigZag", {F(0.1)}});
  auto b = make({"ZigZag", {F(0.1)}});
  ASSERT_TRUE(a && b);
  const auto want = run(**a, clean);
  const auto got = run(**b, dirty);
  for (std::size_t i = 0; i < clean.size(); ++i) {
    EXPECT_TRUE(same(got[i * 7].value, want[i].value)) << i;
    EXPECT_TRUE(same_outputs(got[i * 7].outputs, want[i].outputs)) << i;
    for (std::size_t k = 1; k < 7; ++k) EXPECT_FALSE(got[i * 7 + k].value);
  }
}

TEST(ThreeLineBreak, PeriodChecksAndWarmUp) {
  expect_refused({{"ThreeLineBreak", {U(0)}}, Error::period_zero()});
  expect_refused({{"ThreeLineBreak", {U(kMax + 1)}}, Error::max_period()});
  EXPECT_TRUE(make({"ThreeLineBreak", {U(kMax)}}));
  for (std::uint64_t n : {1u, 3u, 10u}) {
    expect_warm_up({{"ThreeLineBreak", {U(n)}}, 2});
  }
}

TEST(ThreeLineBreak, WorkedExamples) {
  const Built three{"ThreeLineBreak", {U(3)}};
  // An equal second close draws nothing; a higher one draws an up line.
  EXPECT_EQ(candle_values(three, {at(10), at(10), at(11)}), (Values{std::nullopt, std::nullopt, 1.0}));
  // Up lines 10, 11, 12: 10.5 is not below all three, 9.9 is; then 11.9
  // does not clear the highest kept line, 12.1 does.
  EXPECT_EQ(candle_values(three, {at(10), at(11), at(12), at(10.5), at(9.9), at(11.9), at(12), at(12.1)}),
            (Values{std::nullopt, 1.0, 1.0, 1.0, -1.0, -1.0, -1.0, 1.0}));
  // Closes equal to the extreme draw nothing.
  EXPECT_EQ(candle_values(three, {at(10), at(11), at(12), at(10)}), (Values{std::nullopt, 1.0, 1.0, 1.0}));
}

TEST(ThreeLineBreak, OneLineABar) {
  // n = 2, lines 10, 12; 9 breaks both and draws one down line (lines 12,
  // 9): 11 then clears neither 12 nor the last line, so no line is drawn.
  const Built two{"ThreeLineBreak", {U(2)}};
  EXPECT_EQ(candle_values(two, {at(10), at(12), at(9), at(11), at(12.5)}),
            (Values{std::nullopt, 1.0, -1.0, -1.0, 1.0}));
}

}  // namespace
}  // namespace velmor::indicators
