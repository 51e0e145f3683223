/*
 * Tests the trailing-stop and label indicators through the close fixture. Each bad parameter list
 * must be refused with one exact error. Warm-ups are checked at the accepted extremes. Hand-worked
 * close sequences must match the adapter's output bit for bit. The regime label is also rebuilt by
 * stepping TwoMoments and SortedWindow beside it, so any change in how returns, volatilities or
 * quartiles are formed shows at the first differing close.
 */
#include "indicators/close/trailing_labels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace trailing_labels_test {

using namespace testing;
using core::IndicatorError;

// RegimeLabel checks vol_period before lookback, so {1, 0} reports the vol_period error even
// though its lookback is also too small.
TEST(TrailingLabels, ChecksInOrder) {
  const IndicatorError mult = IndicatorError::multiplier_not_positive();
  const IndicatorError max = IndicatorError::max_period();
  const std::vector<Refusal> cases = {
      {{"PercentageTrailingStop", {F(0.0)}}, mult},
      {{"PercentageTrailingStop", {F(-1.0)}}, mult},
      {{"RenkoTrailingStop", {F(0.0)}}, mult},
      {{"RenkoTrailingStop", {F(-2.0)}}, mult},
      {{"StepTrailingStop", {F(0.0)}}, mult},
      {{"StepTrailingStop", {F(-0.5)}}, mult},
      {{"RegimeLabel", {U(1), U(0)}}, IndicatorError::invalid_period("regime label needs vol_period >= 2")},
      {{"RegimeLabel", {U(kMax + 1), U(0)}}, max},
      {{"RegimeLabel", {U(2), U(1)}}, IndicatorError::invalid_period("regime label needs lookback >= 2")},
      {{"RegimeLabel", {U(2), U(kMax + 1)}}, max},
      {{"TrendLabel", {U(0)}}, IndicatorError::invalid_period("trend label needs period >= 2")},
      {{"TrendLabel", {U(1)}}, IndicatorError::invalid_period("trend label needs period >= 2")},
      {{"TrendLabel", {U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  // RegimeLabel's warm-up is the sum of its two windows. The first close only starts the returns,
  // vol_period returns fill the moments, and lookback - 1 more volatilities fill the sorted
  // window. With (3, 5) that is 1 + 3 + 4 = 8.
  const std::vector<WarmUpCase> warm = {
      {{"PercentageTrailingStop", {F(1e300)}}, 1},
      {{"RegimeLabel", {U(kMax), U(kMax)}}, 2 * kMax},
      {{"TrendLabel", {U(kMax)}}, kMax},
  };
  for (const auto& w : warm) expect_warm_up(w);
}

// Percentage 10 traced: 100 goes long with stop 90, and 110 raises the stop to 99. Then 95 falls
// below 99, so the indicator flips short with stop 104.5. For RegimeLabel, constant closes give
// zero volatilities that equal both quartiles, so the label is 0.
TEST(TrailingLabels, WorkedExamples) {
  const std::vector<Example> cases = {
      {{"PercentageTrailingStop", {F(10.0)}},
       {100, 110, 95},
       {100.0 - (100.0 * 10.0) / 100.0, 110.0 - (110.0 * 10.0) / 100.0, 95.0 + (95.0 * 10.0) / 100.0}},
      // A close equal to the long stop keeps the direction and the stop.
      {{"PercentageTrailingStop", {F(50.0)}}, {100, 50, 50.5}, {50.0, 50.0, 50.0}},
      {{"RenkoTrailingStop", {F(10.0)}}, {100, 125, 114}, {90.0, 110.0, 110.0}},
      // Flip short below the brick, back long above base + b.
      {{"RenkoTrailingStop", {F(10.0)}}, {100, 89, 100, 99.5}, {90.0, 99.0, 90.0, 90.0}},
      {{"StepTrailingStop", {F(5.0)}}, {12, 16, 9, 13, 16}, {5.0, 10.0, 15.0, 15.0, 10.0}},
      {{"TrendLabel", {U(3)}}, {1, 2, 3, 2, 2, 2, 1}, {{}, {}, 1.0, 0.0, -1.0, 0.0, -1.0}},
      {{"RegimeLabel", {U(2), U(2)}}, {5, 5, 5, 5, 5}, {{}, {}, {}, 0.0, 0.0}},
  };
  // Each case runs through the adapter and is compared bit for bit, with NaN matching NaN.
  for (const auto& c : cases) expect_values(c);
}

TEST(RegimeLabel, QuartilesOfTheVolatilities) {
  // Volatility of 3 log returns, placed among the last 5.
  auto a = RegimeLabel::create(3, 5);
  ASSERT_TRUE(a);
  // The wavy series is strictly positive, so every log return is defined.
  const std::vector<double> xs = wavy(80);
  Values got = step_all(*a, xs);
  // The expected labels from the return moments and sorted volatilities
  // stepped by hand.
  TwoMoments m(3);
  SortedWindow s(5);
  Values want;
  double prev = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // The first close only sets prev, because no return exists yet.
    if (i == 0) {
      prev = xs[i];
      want.push_back(std::nullopt);
      continue;
    }
    const double r = std::log(xs[i] / prev);
    prev = xs[i];
    // push reports false until 3 returns fill the moments. Likewise the sorted window reports
    // false until 5 volatilities are in it.
    if (!m.push(r)) {
      want.push_back(std::nullopt);
      continue;
    }
    const double vol = moment_sample_deviation(m);
    if (!s.push(vol)) {
      want.push_back(std::nullopt);
      continue;
    }
    // A volatility equal to a quartile falls to the middle label 0.
    want.push_back(vol < s.quantile(0.25) ? -1.0 : vol > s.quantile(0.75) ? 1.0 : 0.0);
  }
  for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << i;
  // Both extreme labels must appear, so the match cannot hold just because every label is 0.
  EXPECT_NE(std::count(want.begin(), want.end(), Opt(1.0)), 0);
  EXPECT_NE(std::count(want.begin(), want.end(), Opt(-1.0)), 0);
  // Zero and negative closes are no input.
  auto b = RegimeLabel::create(2, 2);
  ASSERT_TRUE(b);
  // A zero close and a negative close give nothing and start no return.
  EXPECT_EQ(step_all(*b, {0.0, -1.0}), (Values(2, std::nullopt)));
}

}  // namespace
}  // namespace velmor::indicators
