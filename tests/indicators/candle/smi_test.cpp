/*
 * Tests Smi construction errors and the order in which they are reported, the largest accepted
 * periods and the warm-up. Two worked examples rebuild the expected values with the same sum order
 * and fused steps so they match bit for bit. A last test covers candles with no range, which
 * repeat the last value.
 */
#include "indicators/candle/smi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace smi_test {

using namespace testing;

TEST(Smi, ChecksAndWarmUp) {
  const auto zero = core::IndicatorError::period_zero();
  const auto max = core::IndicatorError::max_period();
  // The second case shows a zero period is reported ahead of an over-long one, even when the
  // over-long one comes first.
  for (const auto& r : std::vector<Refusal>{{{"Smi", {U(0), U(3), U(3)}}, zero},
                                            {{"Smi", {U(kMax + 1), U(3), U(0)}}, zero},
                                            {{"Smi", {U(kMax + 1), U(3), U(3)}}, max},
                                            {{"Smi", {U(5), U(kMax + 1), U(3)}}, max},
                                            {{"Smi", {U(5), U(3), U(kMax + 1)}}, max}})
    expect_refused(r);
  EXPECT_TRUE(make({"Smi", {U(kMax), U(kMax), U(kMax)}}));
  // Nine is 5 + 3 + 3 - 2, the same count that puts the first values of the examples below on the
  // second candle.
  expect_warm_up({{"Smi", {U(5), U(3), U(3)}}, 9});
}

TEST(Smi, DoubleSmoothedDistanceOverHalfTheRange) {
  // Lookback 2, no smoothing: (d * 100) / (r * 0.5) with the range 14 - 8.
  EXPECT_EQ(candle_values({"Smi", {U(2), U(1), U(1)}}, {{0, 9, 12, 8, 10, 1}, {0, 10, 14, 9, 13, 1}}),
            (Values{std::nullopt, (2.0 * 100.0) / (6.0 * 0.5)}));
  // smooth1 = 2: seeded with the mean of (1, 2) and (4, 6), then one
  // fused step each towards the flat candle's 0 and 0.
  const double alpha = 2.0 / 3.0;
  // Per candle the distance is the close minus the midpoint of high and low (11 - 10 = 1, 13 - 11
  // = 2) and the range is high minus low (4, 6). Sums start at -0.0 so the expected doubles round
  // like the indicator's.
  const double d1 = ((-0.0 + 1.0) + 2.0) / 2.0;
  const double r1 = ((-0.0 + 4.0) + 6.0) / 2.0;
  // Alpha is 2 / (2 + 1). The fused step rounds alpha * x + (1 - alpha) * prev once, and the flat
  // third candle gives x = 0.
  const double d1b = std::fma(alpha, 0.0, (1.0 - alpha) * d1);
  const double r1b = std::fma(alpha, 0.0, (1.0 - alpha) * r1);
  EXPECT_EQ(candle_values({"Smi", {U(1), U(2), U(1)}},
                       {{0, 9, 12, 8, 11, 1}, {0, 10, 14, 8, 13, 1}, {0, 10, 10, 10, 10, 1}}),
            (Values{std::nullopt, (d1 * 100.0) / (r1 * 0.5), (d1b * 100.0) / (r1b * 0.5)}));
}

TEST(Smi, NoRangeRepeatsTheLastValue) {
  const Built b{"Smi", {U(1), U(1), U(1)}};
  // None while there is no last value; then 50 repeated.
  EXPECT_EQ(candle_values(b, {{0, 10, 10, 10, 10, 1}, {0, 9, 12, 8, 11, 1}, {0, 10, 10, 10, 10, 1}}),
            (Values{std::nullopt, 50.0, 50.0}));
}

}  // namespace
}  // namespace velmor::indicators
