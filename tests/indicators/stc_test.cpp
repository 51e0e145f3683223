/*
 * Tests that Stc clamps its value to 0 to 100 while keeping the unclamped second stage, and that
 * it accepts the largest cycle length.
 */
#include "indicators/stc.hpp"

#include <gtest/gtest.h>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

TEST(Stc, ClampsTheValueButKeepsTheSmoothedOne) {
  auto s = Stc::create(3, 7, 4, 0.5);
  ASSERT_TRUE(s);
  int values = 0;
  for (double x : testing::wavy(300)) {
    const auto v = s->update(x);
    if (!v) continue;
    ++values;
    ASSERT_TRUE(s->second_stage());
    const double d2 = *s->second_stage();
    EXPECT_EQ(*v, d2 < 0.0 ? 0.0 : (d2 > 100.0 ? 100.0 : d2));
    EXPECT_GE(*v, 0.0);
    EXPECT_LE(*v, 100.0);
  }
  // The first value comes at bar 7 + 2 * 4 - 2 = 13, leaving 288 of the 300 closes with values.
  EXPECT_EQ(values, 300 - (7 + 2 * 4 - 2) + 1);
}

TEST(Stc, UnboundedCycleAllocatesOnlyWhatArrives) {
  auto s = Stc::create(1, 2, std::numeric_limits<std::uint64_t>::max(), 1.0);
  ASSERT_TRUE(s);
  for (double x : {1.0, 2.0, 3.0, 4.0}) EXPECT_FALSE(s->update(x));
  EXPECT_FALSE(s->second_stage());
}

}  // namespace
}  // namespace velmor::indicators
