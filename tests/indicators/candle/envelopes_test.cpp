/*
 * Tests four band indicators: Keltner, AtrBands, StarcBands and AccelerationBands. Each returns
 * upper, middle and lower lines, and the step's value is the upper line. The steps helper builds
 * and runs a type, and expect_lines checks the value and the named outputs together. The
 * construction cases fix the order in which the parameters are checked: the multiplier first, then
 * the first period, then the second. The worked examples rebuild each band from true ranges and
 * averages in the same order of operations, because equality is exact.
 */
#include "indicators/candle/envelopes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace envelopes_test {

using namespace testing;
using Error = core::IndicatorError;

// Candle helper taking open, high, low and close, with 0 as the first field and a volume of 1.
core::Candle bar(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

// Returns no steps if the build fails, so the indexing in the callers is guarded by the failed
// EXPECT.
std::vector<Step> steps(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? run(**a, cs) : std::vector<Step>{};
}

// The output names and their order are part of what same_outputs compares.
Outputs lines(double upper, double middle, double lower) {
  return {{"upper", upper}, {"middle", middle}, {"lower", lower}};
}

void expect_lines(const Step& s, double upper, double middle, double lower) {
  EXPECT_EQ(s.value, upper);
  // On failure this prints how many outputs came back and the first one, or 0 if there were none.
  EXPECT_TRUE(same_outputs(s.outputs, lines(upper, middle, lower)))
      << s.outputs.size() << " " << (s.outputs.empty() ? 0.0 : s.outputs[0].second);
}

// The two-period types give their first value on the larger period, whichever position it holds.
TEST(Envelopes, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"Keltner", {U(20), U(10), F(2.0)}}, 20},
           {{"Keltner", {U(5), U(10), F(2.0)}}, 10},
           {{"AtrBands", {U(1), F(2.0)}}, 1},
           {{"AtrBands", {U(14), F(2.0)}}, 14},
           {{"StarcBands", {U(6), U(15), F(2.0)}}, 15},
           {{"StarcBands", {U(15), U(6), F(2.0)}}, 15},
           {{"AccelerationBands", {U(20), F(4.0)}}, 20},
       }) {
    expect_warm_up(c);
  }
}

TEST(Envelopes, ConstructionChecksInOrder) {
  const auto mult = Error::multiplier_not_positive();
  std::vector<Refusal> cases;
  for (const char* f : {"Keltner", "StarcBands"}) {
    // A zero period together with kHuge still yields the multiplier error, which proves the
    // multiplier is checked first.
    cases.push_back({{f, {U(0), U(kHuge), F(0.0)}}, mult});  // the multiplier first
    cases.push_back({{f, {U(5), U(5), F(-2.0)}}, mult});
    // Period 0 is reported before the second parameter, kHuge, is looked at.
    cases.push_back({{f, {U(0), U(kHuge), F(2.0)}}, Error::period_zero()});
    // A first period over the maximum is reported before the zero second period.
    cases.push_back({{f, {U(kMax + 1), U(0), F(2.0)}}, Error::max_period()});
    cases.push_back({{f, {U(5), U(0), F(2.0)}}, Error::period_zero()});
    cases.push_back({{f, {U(5), U(kMax + 1), F(2.0)}}, Error::max_period()});
  }
  for (const char* f : {"AtrBands", "AccelerationBands"}) {
    cases.push_back({{f, {U(kHuge), F(0.0)}}, mult});
    cases.push_back({{f, {U(0), F(2.0)}}, Error::period_zero()});
    cases.push_back({{f, {U(kMax + 1), F(2.0)}}, Error::max_period()});
    EXPECT_TRUE(make({f, {U(kMax), F(2.0)}})) << f;
  }
  for (const auto& r : cases) expect_refused(r);
  // Calling create directly, an infinite multiplier is refused with the same error.
  EXPECT_EQ(Keltner::create(5, 5, kInf).error(), mult);
}

// True ranges: 10 - 8 = 2; max(12 - 10, |12 - 9|, |10 - 9|) = 3; max(11 - 7, |11 - 11|, |7 - 11|)
// = 4.
TEST(Envelopes, AtrBandsAndKeltnerWorkedExamples) {
  // True ranges 2, 3 (gap to 9), 4.
  const Candles cs = {bar(9, 10, 8, 9), bar(11, 12, 10, 11), bar(10, 11, 7, 8)};
  // AtrBands with n = 1: the close +- k times the bar's true range.
  const auto a = steps({"AtrBands", {U(1), F(2.0)}}, cs);
  expect_lines(a[0], 9.0 + 2.0 * 2.0, 9.0, 9.0 - 2.0 * 2.0);
  // With n = 1 the Wilder step gives the previous average no weight: 0 * 2 + 3 = 3.
  const double atr2 = std::fma(2.0, 0.0, 3.0) * 1.0;
  expect_lines(a[1], 11.0 + atr2 * 2.0, 11.0, 11.0 - atr2 * 2.0);
  // Keltner with an average of 2 and an ATR of 3: the first value waits for
  // the ATR.
  const auto k = steps({"Keltner", {U(2), U(3), F(1.5)}}, cs);
  EXPECT_FALSE(k[1].value);
  const double alpha = 2.0 / 3.0;
  // The EMA of 2 is seeded with the mean of the first two closes, 10. The third close, 8, then
  // enters with weight 2/3.
  const double ema = std::fma(alpha, 8.0, (1.0 - alpha) * ((-0.0 + 9.0 + 11.0) / 2.0));
  // ATR of 3 seeded with (2 + 3 + 4) / 3 = 3, then scaled by the multiplier: 4.5.
  const double w = ((-0.0 + 2.0 + 3.0 + 4.0) / 3.0) * 1.5;
  expect_lines(k[2], ema + w, ema, ema - w);
  // StarcBands: the simple average of the closes instead.
  const auto s = steps({"StarcBands", {U(2), U(3), F(1.5)}}, cs);
  // A rolling sum of the last two closes: 9 + 11 = 20, then + 8 - 9, giving (8 + 11) / 2 = 9.5.
  const double sma = (8.0 + ((11.0 + (9.0 + 0.0)) - 9.0)) / 2.0;
  expect_lines(s[2], sma + w, sma, sma - w);
}

TEST(Envelopes, AccelerationBandsWorkedExamples) {
  // r = (12 - 8) / 20; up = fma(2, r, 1) * 12; down = fma(-2, r, 1) * 8.
  const Candles cs = {bar(10, 12, 8, 11), bar(10, 10, 10, 10), bar(-1, 1, -1, 0)};
  const auto s = steps({"AccelerationBands", {U(1), F(2.0)}}, cs);
  // r = (high - low) / (high + low) = 4 / 20.
  const double r = 4.0 / 20.0;
  // The middle line is the close, 11, because the average covers one candle.
  expect_lines(s[0], std::fma(2.0, r, 1.0) * 12.0, 11.0, std::fma(-2.0, r, 1.0) * 8.0);
  // High = low: r = 0, the plain high, close and low.
  expect_lines(s[1], 10.0, 10.0, 10.0);
  // High = -low: high + low is 0, r = 0 with no division.
  expect_lines(s[2], 1.0, 0.0, -1.0);
}

}  // namespace
}  // namespace velmor::indicators
