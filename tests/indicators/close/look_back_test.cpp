/*
 * Tests the LookBack window that LogReturn and Roc are built from: its construction refusals, a
 * warm-up of period plus one closes, which close counts as oldest, and the value it holds. A
 * second test shows that a close LogReturn refuses leaves the window and value as they were, while
 * Roc takes closes that LogReturn refuses.
 */
#include "indicators/close/look_back.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/momentum.hpp"

namespace velmor::indicators {
namespace look_back_test {

TEST(LookBack, ConstructorAndWindow) {
  EXPECT_EQ(LookBack::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(LookBack::create(core::MAX_PERIOD + 1).error(), core::IndicatorError::max_period());
  auto s = LookBack::create(2);
  ASSERT_TRUE(s);
  // Period 2 needs three closes, so push reports a full window only from the third.
  EXPECT_EQ(s->warm_up(), 3u);
  EXPECT_FALSE(s->push(1.0));
  EXPECT_FALSE(s->push(2.0));
  EXPECT_TRUE(s->push(3.0));
  EXPECT_EQ(s->oldest(), 1.0);
  EXPECT_TRUE(s->push(4.0));
  // Pushing 4 into the full window 1, 2, 3 drops 1, so the oldest becomes 2.
  EXPECT_EQ(s->oldest(), 2.0);
  EXPECT_FALSE(s->last_value());
  EXPECT_EQ(s->keep(7.5), 7.5);
  EXPECT_EQ(s->last_value(), 7.5);
}

TEST(LookBack, RefusedClosesLeaveTheStateAsItWas) {
  auto s = LookBack::create(1);
  ASSERT_TRUE(s);
  LogReturn lr(*s);
  Roc roc(*s);
  // LogReturn takes 3, refuses 0, -2 and NaN, then takes 6, leaving two closes and log(6 / 3).
  for (double x : {3.0, 0.0, -2.0, testing::kNan, 6.0}) lr.update(x);
  EXPECT_EQ(lr.state().window().size(), 2u);
  EXPECT_EQ(lr.state().last_value(), std::log(6.0 / 3.0));
  // Roc takes zero and negative closes.
  for (double x : {3.0, 0.0, -2.0, testing::kNan}) roc.update(x);
  // NaN is refused, so the window still holds 0 and -2, and the value measured from a zero oldest
  // close is 0.
  EXPECT_EQ(roc.state().oldest(), 0.0);
  EXPECT_EQ(roc.state().last_value(), 0.0);
}

}  // namespace
}  // namespace velmor::indicators
