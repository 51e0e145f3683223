#include "indicators/close/instantaneous_trendline.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace instantaneous_trendline_test {

using namespace testing;
using core::IndicatorError;

TEST(InstantaneousTrendline, ConstructionChecks) {
  expect_refused({{"InstantaneousTrendline", {U(0)}}, IndicatorError::period_zero()});
  expect_refused(
      {{"InstantaneousTrendline", {U(kMax + 1)}}, IndicatorError::max_period()});
  EXPECT_TRUE(make({"InstantaneousTrendline", {U(kMax)}}));
}

// n = 3 (alpha 0.5, exact): a 1-2-1 average for six closes, the close
// standing in for missing ones; the recurrence from the seventh:
// (it1 + ((x1 / 8 + x * 7 / 16) - x2 * 5 / 16)) - it2 / 4.
TEST(InstantaneousTrendline, AverageThenRecurrence) {
  expect_values({{"InstantaneousTrendline", {U(3)}},
                 {8.0, 4.0, 12.0, 0.0, 4.0, 8.0, 16.0, 2.0},
                 {8.0, 6.0, 7.0, 7.0, 4.0, 4.0, 9.75, 9.125}});
}

}  // namespace
}  // namespace velmor::indicators
