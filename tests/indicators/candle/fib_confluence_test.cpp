/*
 * Tests the FibConfluence indicator and its static helpers, levels and cluster_levels. levels
 * reads a list of swing points and writes two numbers: a clustered price level and a count.
 * cluster_levels counts the levels within 3 % of a centre and sums them in input order. The
 * expected level is checked bit for bit, because the order of the additions changes the result.
 */
#include "indicators/candle/fib_confluence.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace fib_confluence_test {

using namespace testing;

// Swing points at bars 0, 1, 2 and so on, with 0.0 as the middle field.
std::vector<SwingPoint> points(std::initializer_list<double> prices) {
  std::vector<SwingPoint> out;
  std::uint64_t bar = 0;
  for (double p : prices) out.push_back({p, 0.0, bar++});
  return out;
}

TEST(FibConfluence, WorkedExampleLastTieWins) {
  std::array<double, 2> out{};
  FibConfluence::levels(points({100.0, 200.0, 100.0}), 5, out);
  // Second leg's 61.8 % level, with its twin from the first leg.
  const double l618 = 0.618 * 100.0 + 100.0;
  const double twin = 0.382 * -100.0 + 200.0;
  // A bitwise comparison, so the sign of zero and the last bit of the two-term mean both matter.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(out[0]), std::bit_cast<std::uint64_t>((-0.0 + twin + l618) / 2.0));
  EXPECT_EQ(out[1], 2.0);
}

TEST(FibConfluence, TightLegsClusterWhole) {
  std::array<double, 2> out{};
  FibConfluence::levels(points({100.0, 101.0, 100.5, 101.0, 100.0}), 9, out);
  // Five close-together points give a count of 12.
  EXPECT_EQ(out[1], 12.0);  // 3 x (m - 1)
}

TEST(FibConfluence, ClusterCountsTheCentreAndSumsInOrder) {
  const std::array<double, 4> levels = {100.0, 103.0, 103.1, 50.0};
  // The centre 100 accepts levels in [97, 103]: 100 and 103 count, while 103.1 and 50 do not.
  const auto [count, sum] = FibConfluence::cluster_levels(levels, 100.0);
  EXPECT_EQ(count, 2u);  // 103 is within 3 % of 103; 103.1 is not within 3 of 100
  EXPECT_EQ(sum, -0.0 + 100.0 + 103.0);
  // With a zero centre, equal levels at 0 are still counted.
  const auto zero = FibConfluence::cluster_levels(std::array<double, 2>{0.0, 0.0}, 0.0);
  EXPECT_EQ(zero.first, 2u);
}

TEST(FibConfluence, NeedsThreePoints) {
  // High 300 (bar 0), low 100 (bar 1), high 200 (bar 2, confirmed on bar 3).
  const std::vector<core::Candle> candles = {{0, 290, 300, 290, 290, 1}, {0, 100, 280, 100, 100, 1},
                                             {0, 190, 200, 190, 190, 1}, {0, 150, 195, 150, 150, 1}};
  auto a = make({"FibConfluence", {}});
  ASSERT_TRUE(a);
  // Three swing points are needed, so the warm-up is 3.
  EXPECT_EQ((*a)->warm_up(), 3u);
  const auto steps = run(**a, candles);
  EXPECT_FALSE(steps[2].value);
  // The high at bar 2 is confirmed on candle 3, which gives the third point and the first value.
  ASSERT_TRUE(steps[3].value);
  EXPECT_EQ(steps[3].outputs.size(), 2u);
}

}  // namespace
}  // namespace velmor::indicators
