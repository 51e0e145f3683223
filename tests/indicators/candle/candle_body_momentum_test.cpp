/*
 * Checks Qstick, an average of close less open, and HeikinAshiOscillator, an exponential average
 * of the Heikin-Ashi body, for refusals, warm-ups and exact values.
 */
#include "indicators/candle/candle_body_momentum.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace candle_body_momentum_test {

using namespace testing;

TEST(CandleBodyMomentum, ChecksAndWarmUps) {
  expect_period_type("Qstick", 14);
  expect_period_type("HeikinAshiOscillator", 14);
}

TEST(CandleBodyMomentum, QstickAveragesTheBody) {
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 11, 12, 8, 9.5, 1}, {0, 9, 10, 8, 9.25, 1}};
  EXPECT_EQ(candle_values({"Qstick", {U(1)}}, cs), (Values{1.0, -1.5, 0.25}));
  // At period 2 the new body is added to the sum less the leaving body, giving -0.25 and then
  // -0.625.
  EXPECT_EQ(candle_values({"Qstick", {U(2)}}, cs),
            (Values{std::nullopt, (-1.5 + 1.0) / 2.0, (0.25 + ((-1.5 + 1.0) - 1.0)) / 2.0}));
}

TEST(CandleBodyMomentum, HeikinAshiOscillatorSmoothsTheHeikinAshiBody) {
  const Candles cs = {
      {0, 10, 12, 9, 11, 1},   // ha open (10 + 11) / 2, ha close 42 / 4: body 0
      {0, 11, 14, 10, 13, 1},  // ha open 10.5, ha close 12: body 1.5
      {0, 13, 13, 11, 12, 1},  // ha open (10.5 + 12) / 2, ha close 12.25: body 1
  };
  // The factor is 2 / (n + 1). The first value is the mean of the first two bodies, 0.75, and
  // later ones blend through fma.
  const double alpha = 2.0 / (2.0 + 1.0);
  const double first = ((-0.0 + 0.0) + 1.5) / 2.0;
  EXPECT_EQ(candle_values({"HeikinAshiOscillator", {U(2)}}, cs),
            (Values{std::nullopt, first, std::fma(alpha, 1.0, (1.0 - alpha) * first)}));
}

}  // namespace
}  // namespace velmor::indicators
