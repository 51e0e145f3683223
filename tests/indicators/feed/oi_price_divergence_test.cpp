/*
 * Tests the OIPriceDivergence indicator: its output is the relative change in open interest minus
 * the relative change in mark price, taken a window of snapshots back. Bars without a snapshot
 * report nothing and are not counted in the window. Period 0 and periods above kMax are refused.
 */
#include "indicators/feed/oi_price_divergence.hpp"

#include <gtest/gtest.h>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/derivatives_fixture.hpp"

namespace velmor::indicators {
namespace oi_price_divergence_test {

using namespace testing;

// Only the open interest and the mark change from bar to bar; every other tick field stays the
// same.
TickBar snap(double open_interest, double mark) {
  return tick_bar(tick(0.0, mark, 1.0, 1.0, open_interest, 0.0, 0.0, 0.0, 0.0));
}

// Period 4 warms up over 5 bars: four snapshots back plus the current one.
TEST(OIPriceDivergence, ChecksAndWarmUp) {
  expect_refused({{"OIPriceDivergence", {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"OIPriceDivergence", {U(kMax + 1)}}, core::IndicatorError::max_period()});
  auto a = make({"OIPriceDivergence", {U(4)}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), 5u);
}

// Tracing window 1: the bar with no snapshot is skipped, so the third bar compares with the first,
// giving 0.5 - 0.2 = 0.3.
TEST(OIPriceDivergence, OpenInterestChangeLessPriceChange) {
  // Window 1; an old open interest of exactly 0 counts as no change.
  expect_derivs({"OIPriceDivergence", {U(1)}},
                {snap(100.0, 10.0), std::nullopt, snap(150.0, 12.0), snap(0.0, 15.0), snap(30.0, 12.0)},
                {std::nullopt, std::nullopt, (150.0 - 100.0) / 100.0 - (12.0 - 10.0) / 10.0,
                 (0.0 - 150.0) / 150.0 - (15.0 - 12.0) / 12.0, 0.0 - (12.0 - 15.0) / 15.0});
  // Window 2 reaches two snapshots back.
  expect_derivs({"OIPriceDivergence", {U(2)}},
                {snap(100.0, 10.0), snap(150.0, 12.0), snap(120.0, 8.0)},
                {std::nullopt, std::nullopt, (120.0 - 100.0) / 100.0 - (8.0 - 10.0) / 10.0});
}

}  // namespace
}  // namespace velmor::indicators
