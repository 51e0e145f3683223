#include "indicators/candle/ad_oscillator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace ad_oscillator_test {

using namespace testing;

const Built kAdOsc{"AdOscillator", {}};

TEST(AdOscillator, FirstValueOnTheFourteenthCandleAndBadCandlesLeaveNoTrace) {
  expect_warm_up({kAdOsc, 14});
}

TEST(AdOscillator, ConstantClosesGiveZero) {
  const Values v = candle_values(kAdOsc, Candles(15, core::Candle{0, 10, 11, 9, 10, 5}));
  for (std::size_t i = 0; i < 13; ++i) EXPECT_FALSE(v[i]) << i;
  EXPECT_TRUE(same(v[13], 0.0));
  EXPECT_TRUE(same(v[14], 0.0));
}

TEST(AdOscillator, TheLineLessItsThirteenBarMean) {
  // Closes that rise and fall by uneven steps, ranges straddling the
  // previous close so both true extremes come into play.
  Candles cs;
  std::vector<double> closes = {10, 12, 11, 11, 14, 13.5, 9, 10.25, 12, 12, 15, 14, 13, 16, 12.5, 17};
  for (double c : closes) cs.push_back({0, c, c + 0.75, c - 1.25, c, 1});
  std::vector<double> line;
  double ad = 0.0;
  for (std::size_t i = 1; i < closes.size(); ++i) {
    const double prev = closes[i - 1];
    const double c = closes[i];
    double step = 0.0;
    if (c > prev) step = c - std::min(c - 1.25, prev);
    else if (c < prev) step = c - std::max(c + 0.75, prev);
    ad = ad + step;
    line.push_back(ad);
  }
  // The mean's running sum: added while filling, then (sum - oldest) + new.
  double sum = 0.0;
  Values want(13, std::nullopt);
  for (std::size_t k = 0; k < line.size(); ++k) {
    sum = k < 13 ? sum + line[k] : (sum - line[k - 13]) + line[k];
    if (k >= 12) want.push_back(line[k] - sum / 13.0);
  }
  expect_candle_values(kAdOsc, cs, want);
}

}  // namespace
}  // namespace velmor::indicators
