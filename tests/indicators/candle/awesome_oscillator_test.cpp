/*
 * Checks AwesomeOscillator, AcceleratorOscillator and AwesomeOscillatorHistogram, all fed by
 * median prices, for the order of construction refusals, their warm-ups and exact values on four
 * candles. Expected values are written in the order the running sums add them, because EXPECT_EQ
 * compares the doubles exactly.
 */
#include "indicators/candle/awesome_oscillator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace awesome_oscillator_test {

using namespace testing;

// A candle whose median price is m.
core::Candle median(double m) { return {0, m, m + 2.0, m - 2.0, m + 1.0, 1.0}; }

// The cases fix the check order. AwesomeOscillator checks for a zero period, then fast below slow,
// then kMax. AcceleratorOscillator runs those checks before its signal period. The histogram
// checks for a zero third period before the order check, which has its own message.
TEST(AwesomeOscillators, ConstructionChecksInOrder) {
  const auto zero = core::IndicatorError::period_zero();
  const auto max = core::IndicatorError::max_period();
  const auto ao_order = core::IndicatorError::invalid_period("AO fast period must be strictly less than slow");
  const auto hist_order =
      core::IndicatorError::invalid_period("AwesomeOscillatorHistogram fast must be strictly less than slow");
  const std::vector<Refusal> cases = {
      {{"AwesomeOscillator", {U(0), U(5)}}, zero},
      {{"AwesomeOscillator", {U(kMax + 1), U(0)}}, zero},
      {{"AwesomeOscillator", {U(5), U(5)}}, ao_order},
      {{"AwesomeOscillator", {U(kMax + 2), U(kMax + 1)}}, ao_order},
      {{"AwesomeOscillator", {U(5), U(kMax + 1)}}, max},
      {{"AcceleratorOscillator", {U(5), U(5), U(0)}}, ao_order},
      {{"AcceleratorOscillator", {U(5), U(34), U(0)}}, zero},
      {{"AcceleratorOscillator", {U(5), U(kMax + 1), U(0)}}, max},
      {{"AcceleratorOscillator", {U(5), U(34), U(kMax + 1)}}, max},
      {{"AwesomeOscillatorHistogram", {U(5), U(5), U(0)}}, zero},
      {{"AwesomeOscillatorHistogram", {U(5), U(5), U(kMax + 1)}}, hist_order},
      {{"AwesomeOscillatorHistogram", {U(5), U(kMax + 1), U(1)}}, max},
      {{"AwesomeOscillatorHistogram", {U(5), U(34), U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"AwesomeOscillator", {U(kMax - 1), U(kMax)}}));
  EXPECT_TRUE(make({"AcceleratorOscillator", {U(kMax - 1), U(kMax), U(kMax)}}));
  EXPECT_TRUE(make({"AwesomeOscillatorHistogram", {U(kMax - 1), U(kMax), U(kMax)}}));
}

// AwesomeOscillator warms up over the slow period. AcceleratorOscillator adds the signal period
// less one (34 + 5 - 1 = 38). The histogram adds its whole third period (7 + 4 = 11).
TEST(AwesomeOscillators, WarmUps) {
  const std::vector<WarmUpCase> cases = {
      {{"AwesomeOscillator", {U(5), U(34)}}, 34},
      {{"AcceleratorOscillator", {U(5), U(34), U(5)}}, 38},
      {{"AwesomeOscillatorHistogram", {U(5), U(34), U(1)}}, 35},
      {{"AwesomeOscillator", {U(1), U(2)}}, 2},
      {{"AcceleratorOscillator", {U(1), U(2), U(1)}}, 2},
      {{"AwesomeOscillatorHistogram", {U(3), U(7), U(4)}}, 11},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
}

TEST(AwesomeOscillators, WorkedValues) {
  // Medians 10, 12, 9, 15: the 2-bar sums 22, 9 + (22 - 10), 15 + (21 - 12).
  const Candles cs = {median(10), median(12), median(9), median(15)};
  // Fast period 1 leaves the median itself, so the values are 12 - 11 = 1, 9 - 10.5 = -1.5 and 15
  // - 12 = 3.
  const Values ao = {std::nullopt, 12.0 - 22.0 / 2.0, 9.0 - 21.0 / 2.0, 15.0 - 24.0 / 2.0};
  EXPECT_EQ(candle_values({"AwesomeOscillator", {U(1), U(2)}}, cs), ao);
  // The signal average of 1 and -1.5, then of -1.5 and 3.
  EXPECT_EQ(candle_values({"AcceleratorOscillator", {U(1), U(2), U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, -1.5 - (-1.5 + 1.0) / 2.0, 3.0 - (3.0 + (-0.5 - 1.0)) / 2.0}));
  // A third parameter of 1 gives the AO less its value one bar earlier: -1.5 - 1 = -2.5, then 3 -
  // (-1.5) = 4.5.
  EXPECT_EQ(candle_values({"AwesomeOscillatorHistogram", {U(1), U(2), U(1)}}, cs),
            (Values{std::nullopt, std::nullopt, -1.5 - 1.0, 3.0 - -1.5}));
}

}  // namespace
}  // namespace velmor::indicators
