#include "indicators/framework/sum_window.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor::indicators {
namespace sum_window_test {

// One overflowing term no longer poisons the sum once it has left; while
// the sum is finite it is the running sum, bit for bit.
TEST(SumWindow, PushRecoveringRecountsOnlyWhileTheSumIsNotFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  ValueSumWindow<> w(2);
  w.push_recovering(0.1);
  w.push_recovering(0.2);
  w.push_recovering(0.3);
  EXPECT_EQ(w.sum(), ((0.0 + 0.1) + 0.2 - 0.1) + 0.3);
  w.push_recovering(inf);
  EXPECT_EQ(w.sum(), inf);
  w.push_recovering(2.0);
  EXPECT_EQ(w.sum(), inf);
  w.push_recovering(3.0);
  EXPECT_EQ(w.sum(), 5.0);  // -0.0 + 2 + 3, recounted
  w.push_recovering(4.0);
  EXPECT_EQ(w.sum(), (5.0 - 2.0) + 4.0);
  // An overflow of finite terms recovers the same way.
  w.push_recovering(1e308);
  w.push_recovering(1e308);
  EXPECT_EQ(w.sum(), inf);
  w.push_recovering(-1e308);
  EXPECT_EQ(w.sum(), 0.0);
  // Plain push keeps the poisoned sum.
  ValueSumWindow<> p(1);
  p.push(inf);
  p.push(1.0);
  EXPECT_TRUE(std::isnan(p.sum()));
}

// The recount that makes the sum finite holds a huge finite term and loses
// the 1 beside it; one window later the sum is taken again from the window,
// then runs on by adding and subtracting.
TEST(SumWindow, PushRecoveringRecountsOnceMoreOneWindowLater) {
  const double b = 1.7e308;
  ValueSumWindow<> w(2);
  w.push_recovering(b);
  w.push_recovering(b);
  EXPECT_EQ(w.sum(), std::numeric_limits<double>::infinity());
  w.push_recovering(1.0);
  EXPECT_EQ(w.sum(), b);  // -0.0 + b + 1
  w.push_recovering(1.0);
  EXPECT_EQ(w.sum(), 1.0);  // (b - b) + 1: one short
  w.push_recovering(1.0);
  EXPECT_EQ(w.sum(), 2.0);  // recounted: every term of the first recount has left
  for (double x : {0.1, 0.2, 0.7}) w.push_recovering(x);
  EXPECT_EQ(w.sum(), ((((((2.0 - 1.0) + 0.1) - 1.0) + 0.2) - 0.1) + 0.7));
  EXPECT_NE(w.sum(), (-0.0 + 0.2) + 0.7);
}

// Each sum is recounted on its own: the finite one keeps its running value
// (0.9, where a recount of 0.2 and 0.7 would give one ulp less).
TEST(SumWindow, EachSumRecoversOnItsOwn) {
  const double inf = std::numeric_limits<double>::infinity();
  PairSumWindow w(2);
  w.push_recovering({0.1, 1.0});
  w.push_recovering({0.1, inf});
  w.push_recovering({0.2, 2.0});
  EXPECT_EQ(w.sum(1), inf);
  w.push_recovering({0.7, 3.0});
  double first = 0.0 + 0.1;
  first = first + 0.1;
  first = (first - 0.1) + 0.2;
  first = (first - 0.1) + 0.7;
  EXPECT_EQ(w.sum(0), first);
  EXPECT_NE(w.sum(0), 0.2 + 0.7);
  EXPECT_EQ(w.sum(1), 5.0);
}

// A scheduled recount starts from the window's zero: -0.0 unless asked.
TEST(SumWindow, RecountStartsFromTheGivenZero) {
  ValueSumWindow<> minus(1, 1);
  ValueSumWindow<> plus(1, 1, 0.0);
  minus.push(-0.0);
  plus.push(-0.0);
  EXPECT_TRUE(std::signbit(minus.sum()));
  EXPECT_FALSE(std::signbit(plus.sum()));
}

}  // namespace
}  // namespace velmor::indicators
