#include "indicators/framework/swing_tracker.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velmor::indicators {
namespace swing_tracker_test {

using Bar = std::pair<double, double>;  // high, low

std::vector<bool> feed(SwingTracker& t, const std::vector<Bar>& bars) {
  std::vector<bool> out;
  for (const auto& [h, l] : bars) out.push_back(t.update(h, l));
  return out;
}

TEST(SwingTracker, WorkedExample) {
  SwingTracker t(0.05, 10);
  const std::vector<Bar> bars{{10, 9}, {12, 11}, {11.8, 11.5}, {11.6, 11.0}, {11.2, 10.5}, {11.2, 10.8}};
  EXPECT_EQ(feed(t, bars), (std::vector<bool>{false, false, false, true, false, true}));
  EXPECT_EQ(t.swings, (std::vector<SwingPoint>{{12, 1.0, 1}, {10.5, -1.0, 4}}));
  EXPECT_EQ(t.direction, 1.0);  // rising again from the sixth bar's high
  EXPECT_EQ(t.extreme, 11.2);
  EXPECT_EQ(t.extreme_index, 5u);
  EXPECT_EQ(t.bar_count, 6u);
}

TEST(SwingTracker, ExtendingTheExtremeWinsOverReversal) {
  struct Case {
    const char* what;
    std::vector<Bar> bars;
    std::vector<bool> confirmed;
    double extreme;
  };
  const Case cases[] = {
      // New high with a low far below the threshold: only the extreme moves.
      {"outside bar while rising", {{10, 9}, {12, 1}}, {false, false}, 12},
      // Equal high keeps the earlier extreme; low 9.5 = 0.95 * 10 confirms.
      {"threshold reached exactly", {{10, 9}, {10, 9.5}}, {false, true}, 9.5},
      {"threshold missed", {{10, 9}, {10, 9.6}}, {false, false}, 10},
      // Falling: a new low wins even if the high reverses far enough.
      {"outside bar while falling", {{10, 9}, {9, 9}, {20, 8}}, {false, true, false}, 8},
      // (deviation + 1) * 8 is the double nearest 8.4: reached exactly.
      {"low confirmed at threshold", {{10, 9}, {9, 8}, {8.4, 8.2}}, {false, true, true}, 8.4},
      {"low threshold missed", {{10, 9}, {9, 8}, {8.39, 8.2}}, {false, true, false}, 8},
  };
  for (const auto& c : cases) {
    SwingTracker t(0.05, 10);
    EXPECT_EQ(feed(t, c.bars), c.confirmed) << c.what;
    EXPECT_EQ(t.extreme, c.extreme) << c.what;
  }
}

TEST(SwingTracker, KeepsAtMostCapacityPointsOldestFirst) {
  SwingTracker t(0.05, 2);
  // Up to 12, down to 10, up to 13, down to 11, up again: four confirmed swings.
  const std::vector<Bar> bars{{10, 9.9}, {12, 11.9}, {10, 10}, {13, 12.9}, {11, 11}, {12, 12}};
  EXPECT_EQ(feed(t, bars), (std::vector<bool>{false, false, true, true, true, true}));
  EXPECT_EQ(t.swings, (std::vector<SwingPoint>{{13, 1.0, 3}, {11, -1.0, 4}}));

  SwingTracker none(0.05, 0);
  feed(none, bars);
  EXPECT_TRUE(none.swings.empty());
}

}  // namespace
}  // namespace velmor::indicators
