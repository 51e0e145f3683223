#include "indicators/candle/pgo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace pgo_test {

using namespace testing;

TEST(Pgo, ChecksAndWarmUp) {
  expect_period_type("Pgo", 14);
}

TEST(Pgo, DistanceFromTheAverageInTrueRanges) {
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 11, 13, 10, 12, 1}, {0, 12, 12, 12, 12, 1}};
  // True ranges 3 (high - low), 3, 0; the average range 3, then
  // fma(2/3, 0, (1/3) * 3).
  const double alpha = 2.0 / 3.0;
  EXPECT_EQ(candle_values({"Pgo", {U(2)}}, cs),
            (Values{std::nullopt, (12.0 - 23.0 / 2.0) / 3.0,
                    (12.0 - (12.0 + (23.0 - 11.0)) / 2.0) / std::fma(alpha, 0.0, (1.0 - alpha) * 3.0)}));
  // n = 1: the average is the close itself.
  EXPECT_EQ(candle_values({"Pgo", {U(1)}}, cs), (Values{0.0, 0.0, 0.0}));
  // No range yet: nothing to repeat.
  EXPECT_EQ(candle_values({"Pgo", {U(1)}}, {{0, 5, 5, 5, 5, 1}, {0, 5, 5, 5, 5, 1}}),
            (Values{std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace velmor::indicators
