/*
 * Checks that DisparityIndex refuses period 0 and a period beyond the maximum, and shares its
 * period with its ring. A NaN close is skipped and does not count toward the window.
 */
#include "indicators/close/disparity_index.hpp"

#include <gtest/gtest.h>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace disparity_index_test {

TEST(DisparityIndex, SharedStateAndValue) {
  EXPECT_EQ(DisparityIndex::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(DisparityIndex::create(core::MAX_PERIOD + 1).error(), core::IndicatorError::max_period());
  auto d = DisparityIndex::create(3);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->period(), 3u);
  EXPECT_EQ(d->ring().period(), 3u);
  EXPECT_FALSE(d->update(1.0));
  EXPECT_FALSE(d->update(testing::kNan));
  EXPECT_FALSE(d->update(2.0));
  // After the skipped NaN the window holds 1, 2 and 6, whose mean is 3, so the value is (6 − 3) ·
  // 100 / 3 = 100.
  EXPECT_EQ(d->update(6.0), ((6.0 - 3.0) * 100.0) / 3.0);
  // A zero average: 0, not a division result.
  EXPECT_EQ(d->update(-8.0), 0.0);
}

}  // namespace
}  // namespace velmor::indicators
