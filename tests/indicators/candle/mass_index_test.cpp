/*
 * Tests MassIndex and ChaikinVolatility. Both are driven only by candle ranges, through range_bar
 * candles. The tests cover warm-ups and the order of refusals. They also trace the seeded averages
 * by hand. Each average is seeded with the mean of its first values and then applies alpha 2 / (n
 * + 1).
 */
#include "indicators/candle/mass_index.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace mass_index_test {

using namespace testing;
using Error = core::IndicatorError;

// The candle's high minus low is r; open, low and close all stay at 10.
core::Candle range_bar(double r) { return {0, 10.0, 10.0 + r, 10.0, 10.0, 1.0}; }

// A failed build is reported and gives an empty list, so the comparison that follows fails instead
// of crashing.
Values values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? values_of(run(**a, cs)) : Values{};
}

TEST(RangeAverages, WarmUps) {
  // Each MassIndex case equals 2e + b - 2 (9, 25 gives 41). Each ChaikinVolatility case equals e +
  // b (10, 10 gives 20).
  for (const auto& c : std::vector<WarmUpCase>{
           {{"MassIndex", {U(1), U(1)}}, 1},
           {{"MassIndex", {U(9), U(25)}}, 41},
           {{"ChaikinVolatility", {U(1), U(1)}}, 2},
           {{"ChaikinVolatility", {U(10), U(10)}}, 20},
       }) {
    expect_warm_up(c);
  }
}

TEST(RangeAverages, ConstructionChecksInOrder) {
  for (const auto& r : std::vector<Refusal>{
           {{"MassIndex", {U(0), U(kHuge)}}, Error::period_zero()},
           {{"MassIndex", {U(kHuge), U(0)}}, Error::period_zero()},
           {{"MassIndex", {U(kMax + 1), U(5)}}, Error::max_period()},
           // The sum length is a window: bounded too.
           {{"MassIndex", {U(5), U(kMax + 1)}}, Error::max_period()},
           {{"ChaikinVolatility", {U(0), U(0)}}, Error::period_zero()},
           {{"ChaikinVolatility", {U(kMax + 1), U(0)}}, Error::max_period()},
           {{"ChaikinVolatility", {U(5), U(0)}}, Error::period_zero()},
           {{"ChaikinVolatility", {U(5), U(kMax + 1)}}, Error::max_period()},
       })
    expect_refused(r);
  // Both periods at MAX_PERIOD still build.
  EXPECT_TRUE(make({"MassIndex", {U(kMax), U(kMax)}}));
  EXPECT_TRUE(make({"ChaikinVolatility", {U(kMax), U(kMax)}}));
}

TEST(RangeAverages, MassIndexWorkedExample) {
  const Candles cs = {range_bar(2), range_bar(4), range_bar(1), range_bar(3), range_bar(0)};
  // With n = 2, alpha is 2/3. The range average is seeded at (2 + 4) / 2 = 3 on the 2nd bar. The
  // average of that average is seeded at (e2 + e3) / 2 on the 3rd bar.
  const double a = 2.0 / 3.0;
  const double e2 = (2.0 + 4.0) / 2.0;
  const double e3 = std::fma(a, 1.0, (1.0 - a) * e2);
  const double e4 = std::fma(a, 3.0, (1.0 - a) * e3);
  const double e5 = std::fma(a, 0.0, (1.0 - a) * e4);
  const double d3 = (e2 + e3) / 2.0;
  const double d4 = std::fma(a, e4, (1.0 - a) * d3);
  const double d5 = std::fma(a, e5, (1.0 - a) * d4);
  const double r3 = e3 / d3, r4 = e4 / d4, r5 = e5 / d5;
  // The sum of two ratios is kept by adding the new ratio and taking off the one that left: r5 +
  // ((r4 + r3) - r3).
  EXPECT_EQ(values({"MassIndex", {U(2), U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, std::nullopt, r4 + (r3 + 0.0), r5 + ((r4 + r3) - r3)}));
  // High = low: both averages 0, every ratio 1, the value exactly b.
  EXPECT_EQ(values({"MassIndex", {U(2), U(3)}}, Candles(6, range_bar(0))),
            (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3.0, 3.0}));
}

TEST(RangeAverages, ChaikinVolatilityWorkedExample) {
  const Candles cs = {range_bar(2), range_bar(4), range_bar(1), range_bar(3)};
  const double a = 2.0 / 3.0;
  const double e2 = (2.0 + 4.0) / 2.0;
  const double e3 = std::fma(a, 1.0, (1.0 - a) * e2);
  const double e4 = std::fma(a, 3.0, (1.0 - a) * e3);
  // Each value is the percent change of the range average against its value one bar before.
  EXPECT_EQ(values({"ChaikinVolatility", {U(2), U(1)}}, cs),
            (Values{std::nullopt, std::nullopt, (e3 - e2) / e2 * 100.0, (e4 - e3) / e3 * 100.0}));
  // An average that was 0 b bars ago gives 0.
  EXPECT_EQ(values({"ChaikinVolatility", {U(1), U(1)}}, {range_bar(0), range_bar(5)}),
            (Values{std::nullopt, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
