/*
 * Tests where StochRsi places the latest RSI within the range of its recent RSI values. It
 * includes windows with no range, NaN closes and an unbounded window.
 */
#include "indicators/stoch_rsi.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "close_fixture.hpp"

namespace velmor::indicators {
namespace {

using testing::kNan;
using testing::Opt;
using testing::Values;

// Takes the indicator by value, so each run starts from the state that create returned.
Values run(StochRsi s, const std::vector<double>& xs) {
  Values out;
  for (double x : xs) out.push_back(s.update(x));
  return out;
}

TEST(StochRsi, PositionOfTheRsiInItsRange) {
  // RSI(2) over 1, 2, 3, 2, 4 is 100, 50, then 1.25 * 100 / 1.5.
  const double r5 = (1.25 * 100.0) / (0.25 + 1.25);
  struct Case {
    std::uint64_t p0, p1;
    std::vector<double> closes;
    Values want;
  };
  // RSI(2) gives 100, 50, then r5. A window of two gives 0 at bar 4, where 50 is the low, and 100
  // at bar 5, where r5 is the high. A window of three places r5 between 50 and 100.
  const std::vector<Case> cases = {
      // A one-value window has no range.
      {2, 1, {1, 2, 3, 2, 4}, {{}, {}, 50.0, 50.0, 50.0}},
      // Equal RSI values have no range either.
      {2, 3, {1, 2, 3, 4, 5, 6}, {{}, {}, {}, {}, 50.0, 50.0}},
      {2, 3, {1, 2, 3, 2, 4}, {{}, {}, {}, {}, ((r5 - 50.0) * 100.0) / 50.0}},
      {2, 2, {1, 2, 3, 2, 4}, {{}, {}, {}, 0.0, 100.0}},
      // A NaN close is no bar at all.
      {2, 2, {1, kNan, 2, 3, kNan, 2, 4}, {{}, {}, {}, {}, {}, 0.0, 100.0}},
  };
  for (const auto& c : cases) {
    auto s = StochRsi::create(c.p0, c.p1);
    ASSERT_TRUE(s);
    const Values got = run(*s, c.closes);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(testing::same(got[i], c.want[i])) << c.p0 << "," << c.p1 << " close " << i + 1;
  }
}

TEST(StochRsi, UnboundedWindowGrowsOnlyWithValues) {
  auto s = StochRsi::create(1, std::numeric_limits<std::uint64_t>::max());
  ASSERT_TRUE(s);
  for (double x : {1.0, 2.0, 1.5, 3.0}) EXPECT_FALSE(s->update(x));
  // Period 1 gives no RSI for the first close, so four closes leave three RSI values and the huge
  // window never fills.
  EXPECT_EQ(s->rsi_count(), 3u);
}

}  // namespace
}  // namespace velmor::indicators
