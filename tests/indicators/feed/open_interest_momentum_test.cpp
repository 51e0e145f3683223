/*
 * Tests OpenInterestMomentum, the percent change of open interest against the snapshot a window
 * back. It checks the period limits, the warm-up of period + 1, and how bars without a snapshot
 * are skipped.
 */
#include "indicators/feed/open_interest_momentum.hpp"

#include <gtest/gtest.h>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/derivatives_fixture.hpp"

namespace velmor::indicators {
namespace open_interest_momentum_test {

using namespace testing;

// A bar whose snapshot carries open interest v; its other fields stay fixed.
TickBar oi(double v) { return tick_bar(tick(0.0, 1.0, 1.0, 1.0, v, 0.0, 0.0, 0.0, 0.0)); }

TEST(OpenInterestMomentum, ChecksAndWarmUp) {
  expect_refused({{"OpenInterestMomentum", {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused(
      {{"OpenInterestMomentum", {U(kMax + 1)}}, core::IndicatorError::max_period()});
  auto a = make({"OpenInterestMomentum", {U(3)}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), 4u);
}

// Counting only snapshots (100, 0, 50, 80, 30): 50 compares with 100 to give -50, 80 compares with
// 0 to give 0, and 30 compares with 50 to give -40.
TEST(OpenInterestMomentum, PercentChangeWindowSnapshotsBack) {
  // Window 2; bars without a snapshot do not count. An old value of 0 gives 0.
  expect_derivs({"OpenInterestMomentum", {U(2)}},
                {oi(100.0), oi(0.0), std::nullopt, oi(50.0), oi(80.0), oi(30.0)},
                {std::nullopt, std::nullopt, std::nullopt, ((50.0 - 100.0) * 100.0) / 100.0, 0.0,
                 ((30.0 - 50.0) * 100.0) / 50.0});
}

}  // namespace
}  // namespace velmor::indicators
