/*
 * Tests sorted_abs_deviations, which takes a sorted window and a centre and writes every distance
 * from the centre to out in ascending order. Stale contents of out are cleared first, its capacity
 * is kept, and no distance carries a negative sign.
 */
#include "indicators/framework/sorted_deviation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::indicators {
namespace sorted_deviation_test {

TEST(SortedAbsDeviations, WorkedExamples) {
  struct Case {
    std::vector<double> window;
    double centre;
    std::vector<double> want;
  };
  // With centre 3 the distances 2, 1, 1, 4 come back sorted as 1, 1, 2, 4; an empty window gives
  // an empty list.
  const Case cases[] = {
      {{1, 2, 4, 7}, 3, {1, 1, 2, 4}},
      {{1, 2, 4, 7}, 0, {1, 2, 4, 7}},
      {{1, 2, 4, 7}, 10, {3, 6, 8, 9}},
      {{1, 2, 4, 7}, 4, {0, 2, 3, 3}},  // centre equal to a value
      {{}, 5, {}},
      {{-3, -3, 0, 2.5}, -1, {1, 2, 2, 3.5}},
      {{-0.0, 0.0}, 0.0, {0.0, 0.0}},
  };
  for (const auto& c : cases) {
    std::vector<double> out{99.0};  // stale contents are cleared
    sorted_abs_deviations(c.window, c.centre, out);
    EXPECT_EQ(out, c.want) << "centre " << c.centre;
    // Even -0.0 from a zero distance must not appear.
    for (double d : out) EXPECT_FALSE(std::signbit(d));
  }
}

TEST(SortedAbsDeviations, MatchesSortedDistancesAndKeepsCapacity) {
  std::vector<double> window;
  for (int i = 0; i < 41; ++i) window.push_back(std::sin(i * 1.7) * 10.0);
  // The function expects its window already sorted.
  std::sort(window.begin(), window.end());
  std::vector<double> out;
  for (double c : {-20.0, -3.3, 0.0, window[7], 4.25, 11.0}) {
    sorted_abs_deviations(window, c, out);
    std::vector<double> want;
    for (double v : window) want.push_back(std::fabs(v - c));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(out, want) << "centre " << c;
  }
  const auto cap = out.capacity();
  sorted_abs_deviations(window, 1.0, out);
  // A second call of the same size does not reallocate.
  EXPECT_EQ(out.capacity(), cap);
}

}  // namespace
}  // namespace velmor::indicators
