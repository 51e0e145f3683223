#include "indicators/adaptive_laguerre_filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using core::IndicatorError;

TEST(AdaptiveLaguerreFilter, WindowWarmUpAndChecks) {
  for (const Built& b : std::vector<Built>{{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(1)}},
                                           {"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(4)}},
                                           {"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(30)}}}) {
    expect_first_value_at_warm_up(b);
    expect_non_finite_skipped(b);
  }
  expect_warm_up({{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(kMax)}}, kMax});
  expect_refused({{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(0)}}, IndicatorError::period_zero()});
  expect_refused(
      {{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(kMax + 1)}}, IndicatorError::max_period()});
}

// A one-distance window has no range, so alpha stays 1 and the filter is
// the 1-2-2-1 average of the last four closes, the first standing in.
TEST(AdaptiveLaguerreFilter, PeriodOneIsAWeightedAverage) {
  expect_values({{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(1)}},
                 {6.0, 12.0, 0.0, 18.0, 6.0},
                 {6.0, 7.0, 7.0, 8.0, 9.0}});
}

// n = 3: distances 0, 6, 2 (the last from the output 7); normalised values
// 1 and 2/6, whose median (an even count) is their midpoint.
TEST(AdaptiveLaguerreFilter, AlphaIsTheMedianOfNormalisedDistances) {
  const double alpha = (2.0 / 6.0 + 1.0) * 0.5;
  const double g = 1.0 - alpha;
  const double l0 = g * 12.0 + 9.0 * alpha;
  const double l1 = g * 6.0 + (12.0 - g * l0);
  const double l2 = g * 6.0 + (6.0 - g * l1);
  const double l3 = g * 6.0 + (6.0 - g * l2);
  const double filt = (((l2 + l2) + ((l1 + l1) + l0)) + l3) / 6.0;
  expect_values({{"AdaptiveLaguerreFilter", &build<AdaptiveLaguerreFilter>, {U(3)}},
                 {6.0, 12.0, 9.0},
                 {std::nullopt, std::nullopt, filt}});
}

}  // namespace
}  // namespace velmor::indicators
