/*
 * Tests SeedState: create refuses period 0 and too large a period, push keeps a first-in first-out
 * window of at most period values, and seed returns nothing until the window holds period values,
 * then their mean, also kept in last.
 */
#include "indicators/framework/seed_state.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velmor::indicators {
namespace seed_state_test {

TEST(SeedState, ConstructorChecksAndInitialState) {
  EXPECT_EQ(SeedState::create(0).error(), core::IndicatorError::period_zero());
  // One above the largest period accepted here.
  EXPECT_EQ(SeedState::create(16777217).error(), core::IndicatorError::max_period());
  auto s = SeedState::create(16777216);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->last);
  EXPECT_EQ(s->size(), 0U);
  EXPECT_EQ(s->sum, 0.0);
  EXPECT_EQ(s->period, 16777216U);
  // A large period reserves no storage up front.
  EXPECT_EQ(s->window.allocated(), 0U);  // nothing reserved from the period
}

TEST(SeedState, WindowIsFirstInFirstOut) {
  auto s = *SeedState::create(3);
  for (double x : {1.0, 2.0, 3.0, 4.0, 5.0}) s.push(x);
  ASSERT_EQ(s.size(), 3U);
  // After five pushes into a window of 3, only the newest three remain, oldest first.
  EXPECT_EQ((std::vector<double>{s.at(0), s.at(1), s.at(2)}), (std::vector<double>{3.0, 4.0, 5.0}));
}

TEST(SeedState, SeedGivesTheMeanOfTheFirstNValues) {
  auto s = *SeedState::create(3);
  EXPECT_FALSE(s.seed(0.1, 3.0));
  EXPECT_FALSE(s.seed(0.2, 3.0));
  EXPECT_FALSE(s.last);
  // Summed newest first onto the running sum, then divided by n.
  const double want = (0.3 + (0.2 + (0.1 + 0.0))) / 3.0;
  EXPECT_EQ(s.seed(0.3, 3.0), want);
  EXPECT_EQ(s.last, want);
  EXPECT_EQ(s.size(), 3U);
}

}  // namespace
}  // namespace velmor::indicators
