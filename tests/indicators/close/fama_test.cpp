/*
 * Tests the FAMA indicator. It checks that the fast and slow limits are validated exactly as
 * Mama::create validates them, that the warm-up is 33 closes, and that its values can be matched
 * by a hand-run of the MAMA and FAMA recurrences when both limits are equal.
 */
#include "indicators/close/fama.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/mama.hpp"

namespace velmor::indicators {
namespace fama_test {

using namespace testing;
using core::IndicatorError;

TEST(Fama, LimitChecks) {
  // The refused pairs cover slow above fast, fast above 1 (including the next double after 1),
  // zero and negative-zero slow, negative slow, NaN in either slot, and an infinite fast limit.
  const IndicatorError limits =
      IndicatorError::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
  for (const auto& [fast, slow] : std::vector<std::pair<double, double>>{
           {0.05, 0.5}, {1.5, 0.05}, {0.5, 0.0}, {0.5, -0.0}, {0.5, -0.1}, {kNan, 0.05}, {0.5, kNan}, {kInf, 0.5},
           {1.0000000000000002, 1.0}}) {
    expect_refused({{"Fama", {F(fast), F(slow)}}, limits});
    // Mama::create returns the same error for the same pair.
    EXPECT_EQ(Mama::create(fast, slow).error(), limits);
  }
  // The boundaries are accepted: equal limits of 1, and both limits at the smallest subnormal.
  for (const auto& [fast, slow] : std::vector<std::pair<double, double>>{{0.5, 0.05}, {1.0, 1.0}, {5e-324, 5e-324}}) {
    EXPECT_TRUE(make({"Fama", {F(fast), F(slow)}}));
    EXPECT_TRUE(Mama::create(fast, slow));
  }
}

TEST(Fama, WarmUpIsThirtyThreeCloses) {
  const Built b{"Fama", {F(0.5), F(0.05)}};
  expect_warm_up({b, 33});
}

// With equal limits alpha is fixed: from the 22nd close FAMA follows
// (1 - alpha / 2) fama + (alpha / 2) mama, both starting at the smoothed
// price of the 9th close.
TEST(Fama, FollowsTheMesaAverage) {
  const auto xs = wavy(60);
  const double alpha = 0.25;
  // A 4-3-2-1 weighting of closes 9, 8, 7, 6 over 10, written with its operand order spelled out.
  double smooth9 = (((xs[6] + xs[6]) + ((xs[7] * 3.0) + (xs[8] * 4.0))) + xs[5]) / 10.0;
  double mama = smooth9, fama = smooth9;
  Values want;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i + 1 >= 22) {
      mama = (1.0 - alpha) * mama + alpha * xs[i];
      // FAMA uses the MAMA value already updated on this bar, with half the alpha.
      fama = (1.0 - 0.5 * alpha) * fama + (0.5 * alpha) * mama;
    }
    // Before the 33rd close there is no value, even though the recurrence has started.
    want.push_back(i + 1 >= 33 ? Opt(fama) : Opt());
  }
  expect_values({{"Fama", {F(alpha), F(alpha)}}, xs, want});
}

}  // namespace
}  // namespace velmor::indicators
