/*
 * Tests two true-range indicators, ChoppinessIndex and VolatilityRatio, through the fixture's make
 * and run helpers. It checks the candle of their first value, the periods they refuse and
 * hand-traced outputs. The expected values are compared exactly, so they are written in the order
 * the indicators add and divide. ChoppinessIndex scales log10 of the window's summed true ranges
 * over its high-low span by 100 / log10(n). VolatilityRatio divides each bar's true range by an
 * average taken up to the bar before.
 */
#include "indicators/candle/choppiness_index.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace choppiness_index_test {

using namespace testing;
using Error = core::IndicatorError;

// Builds a candle from open, high, low and close, with 0 as the first field and a volume of 1.
core::Candle bar(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

// A failed build is reported with the type's name and yields empty Values, so the caller's
// comparison fails instead of dereferencing an error.
Values values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  return a ? values_of(run(**a, cs)) : Values{};
}

// ChoppinessIndex gives its first value on candle n, and VolatilityRatio on candle n + 2.
TEST(TrueRangeMeasures, WarmUps) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"ChoppinessIndex", {U(2)}}, 2},
           {{"ChoppinessIndex", {U(14)}}, 14},
           {{"VolatilityRatio", {U(1)}}, 3},
           {{"VolatilityRatio", {U(14)}}, 16},
       }) {
    expect_warm_up(c);
  }
}

TEST(TrueRangeMeasures, ConstructionChecks) {
  // Periods 0 and 1 share one error; the worked example divides by log10 of the period, which is 0
  // for a period of 1.
  const auto short_period = Error::invalid_period("choppiness index needs period >= 2");
  for (const auto& r : std::vector<Refusal>{
           {{"ChoppinessIndex", {U(0)}}, short_period},
           {{"ChoppinessIndex", {U(1)}}, short_period},
           {{"ChoppinessIndex", {U(kMax + 1)}}, Error::max_period()},
           {{"VolatilityRatio", {U(0)}}, Error::period_zero()},
           {{"VolatilityRatio", {U(kMax + 1)}}, Error::max_period()},
       })
    expect_refused(r);
  // kMax is the largest accepted period; one more is refused with max_period.
  EXPECT_TRUE(make({"ChoppinessIndex", {U(kMax)}}));
  EXPECT_TRUE(make({"VolatilityRatio", {U(kMax)}}));
}

TEST(TrueRangeMeasures, ChoppinessIndexWorkedExample) {
  // True ranges 3 (high - low), 3, 4 (the gap to the previous close).
  const Candles cs = {bar(10, 12, 9, 11), bar(11, 13, 10, 12), bar(12, 12, 8, 9)};
  // Divisor for n = 2: 100 * log10(sum / span) / log10(2).
  const double l2 = std::log10(2.0);
  // Candle 2: (3 + 3) / (13 - 9) = 1.5. Candle 3 rolls the sum, 6 - 3 + 4 = 7, over the span 13 -
  // 8 = 5.
  EXPECT_EQ(values({"ChoppinessIndex", {U(2)}}, cs),
            (Values{std::nullopt, (std::log10((3.0 + (3.0 + 0.0)) / (13.0 - 9.0)) * 100.0) / l2,
                    (std::log10((4.0 + (6.0 - 3.0)) / (13.0 - 8.0)) * 100.0) / l2}));
  // Flat candles have no true range and no span, and the expected output is the 100 ceiling.
  EXPECT_EQ(values({"ChoppinessIndex", {U(3)}}, Candles(4, bar(5, 5, 5, 5))),
            (Values{std::nullopt, std::nullopt, 100.0, 100.0}));
}

TEST(TrueRangeMeasures, VolatilityRatioWorkedExample) {
  // True ranges from the second candle: 2, 4, 6, 1.
  const Candles cs = {bar(10, 10, 10, 10), bar(10, 12, 10, 11), bar(11, 15, 11, 14), bar(14, 20, 14, 19),
                      bar(19, 19, 18, 18.5)};
  // Smoothing factor 2 / (n + 1) for n = 2.
  const double alpha = 2.0 / 3.0;
  // Seed: the first two true ranges, 2 and 4, averaged to 3. The ratio on candle 4 is 6 / 3 = 2,
  // before 6 enters the average.
  const double avg = (0.0 + 2.0 + 4.0) / 2.0;
  // After candle 4: 3 * (1/3) + 6 * (2/3) = 5, so candle 5 gives 1 / 5.
  const double avg2 = avg * (1.0 - alpha) + 6.0 * alpha;
  EXPECT_EQ(values({"VolatilityRatio", {U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, std::nullopt, 6.0 / avg, 1.0 / avg2}));
  // A zero average gives 0.
  EXPECT_EQ(values({"VolatilityRatio", {U(1)}}, Candles(4, bar(5, 5, 5, 5))),
            (Values{std::nullopt, std::nullopt, 0.0, 0.0}));
}

}  // namespace
}  // namespace velmor::indicators
