/*
 * Tests Rwi built by name. From the expected values, each output is the largest, over look-backs k
 * from 1 to period - 1, of a price move k candles apart divided by sqrt(k + 1) times the mean true
 * range of the last k candles. The tests also check zero true ranges, that values are never
 * negative, warm-ups and refusals.
 */
#include "indicators/candle/rwi.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace rwi_test {

using namespace testing;

Built rwi(std::uint64_t n) { return {"Rwi", {U(n)}}; }

TEST(Rwi, PeriodTwoIsOneLookBack) {
  auto a = make(rwi(2));
  ASSERT_TRUE(a);
  const auto steps = run(**a, {{0, 10, 12, 9, 11, 1}, {0, 11, 14, 10.5, 13, 1}});
  EXPECT_FALSE(steps[0].value);
  // The true range uses the previous close 11: max(14 - 10.5, 14 - 11, 11 - 10.5) = 3.5.
  const double denom = std::sqrt(2.0) * ((-0.0 + 3.5) / 1.0);  // tr = max(3.5, 3, 0.5)
  // High is the current high minus the low one candle back; low is the high one candle back minus
  // the current low.
  EXPECT_EQ(steps[1].outputs, (Outputs{{"high", (14.0 - 9.0) / denom}, {"low", (12.0 - 10.5) / denom}}));
}

TEST(Rwi, LargestMoveOverEveryLookBack) {
  const Candles candles = {{0, 10, 12, 9, 11, 1}, {0, 11, 13, 10, 12, 1}, {0, 12, 12.5, 8, 9, 1}};
  auto a = make(rwi(3));
  ASSERT_TRUE(a);
  const auto steps = run(**a, candles);
  // t1 = max(13 - 10, 13 - 11, 11 - 10) = 3 and t2 = max(12.5 - 8, 12.5 - 12, 12 - 8) = 4.5.
  const double t1 = 3.0, t2 = 4.5;  // true ranges of candles 2 and 3
  const double d2 = std::sqrt(2.0) * ((-0.0 + t2) / 1.0);
  // Look-back 2 averages both true ranges and scales by sqrt(3).
  const double d3 = std::sqrt(3.0) * (((-0.0 + t1) + t2) / 2.0);
  const double high = std::max((12.5 - 10.0) / d2, (12.5 - 9.0) / d3);
  const double low = std::max((13.0 - 8.0) / d2, (12.0 - 8.0) / d3);
  EXPECT_EQ(steps[2].outputs, (Outputs{{"high", high}, {"low", low}}));
}

TEST(Rwi, IdenticalCandlesSkipEveryLookBack) {
  auto a = make(rwi(4));
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(6, core::Candle{0, 5, 5, 5, 5, 1}));
  // With every true range 0, each look-back is skipped and both outputs are 0 rather than a
  // division by zero.
  EXPECT_EQ(steps[5].outputs, (Outputs{{"high", 0.0}, {"low", 0.0}}));
}

TEST(Rwi, NeverNegative) {
  auto a = make(rwi(5));
  ASSERT_TRUE(a);
  for (const auto& s : run(**a, rough_candles(200)))
    for (const auto& [name, v] : s.outputs) EXPECT_GE(v, 0.0) << name;
}

TEST(Rwi, WarmUpsAndRefusals) {
  for (const WarmUpCase& c : std::vector<WarmUpCase>{{rwi(2), 2}, {rwi(14), 14}}) {
    expect_warm_up(c);
  }
  expect_refused({rwi(0), core::IndicatorError::period_zero()});
  expect_refused({rwi(kMax + 1), core::IndicatorError::max_period()});
  // Period 1 leaves no look-back, so it has its own refusal, separate from period 0.
  expect_refused({rwi(1), core::IndicatorError::invalid_period("RWI requires period >= 2")});
}

}  // namespace
}  // namespace velmor::indicators
