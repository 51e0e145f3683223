#include "indicators/sum_window.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor::indicators {
namespace {

TEST(SumWindow, KeepsTheRunningSumInEitherOrder) {
  SumWindow a(2);
  SumWindow b(2);
  for (double x : {0.1, 0.2, 0.3}) {
    a.push(x);
    b.push_then_evict(x);
  }
  EXPECT_EQ(a.sum(), 0.3 + ((0.2 + (0.1 + 0.0)) - 0.1));
  EXPECT_EQ(b.sum(), (0.3 + (0.2 + (0.1 + 0.0))) - 0.1);
  EXPECT_EQ(a.size(), 2U);
  EXPECT_TRUE(b.full());
}

// One overflowing term no longer poisons the sum once it has left.
TEST(SumWindow, RecoversOnceANonFiniteTermHasLeft) {
  const double inf = std::numeric_limits<double>::infinity();
  for (bool evict_first : {true, false}) {
    SumWindow w(2);
    const auto push = [&](double x) { evict_first ? w.push(x) : w.push_then_evict(x); };
    push(1.0);
    push(inf);
    EXPECT_EQ(w.sum(), inf);
    push(2.0);
    EXPECT_EQ(w.sum(), inf);
    push(3.0);
    EXPECT_EQ(w.sum(), 5.0);  // -0.0 + 2 + 3, recomputed
    push(4.0);
    EXPECT_EQ(w.sum(), evict_first ? 4.0 + (5.0 - 2.0) : (4.0 + 5.0) - 2.0);
    // An overflow of finite terms recovers the same way.
    push(1e308);
    push(1e308);
    push(-1e308);
    EXPECT_TRUE(std::isfinite(w.sum()));
  }
}

}  // namespace
}  // namespace velmor::indicators
