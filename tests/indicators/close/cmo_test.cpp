#include "indicators/close/cmo.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace cmo_test {

TEST(Cmo, RunningSumsFollowTheWindow) {
  auto c = Cmo::create(2);
  ASSERT_TRUE(c);
  struct Step {
    double close;
    testing::Opt value;
    double gains, losses;
  };
  const std::vector<Step> steps = {
      {1.0, {}, 0.0, 0.0},
      {3.0, {}, 2.0, 0.0},
      {2.0, (1.0 * 100.0) / 3.0, 2.0, 1.0},
      {testing::kNan, {}, 2.0, 1.0},
      // (2, 0) leaves, (0.5, 0) enters.
      {2.5, ((0.5 - 1.0) * 100.0) / 1.5, 0.5, 1.0},
      {2.5, ((0.5 - 0.0) * 100.0) / 0.5, 0.5, 0.0},
      {2.5, 0.0, 0.0, 0.0},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(testing::same(c->update(steps[i].close), steps[i].value)) << "step " << i;
    EXPECT_EQ(c->gain_sum(), steps[i].gains) << "step " << i;
    EXPECT_EQ(c->loss_sum(), steps[i].losses) << "step " << i;
  }
  EXPECT_EQ(c->last_value(), 0.0);
}

// Closes b, -b, then an ordinary one in a walk: the gains b and b overflow
// their sum, the loss 2b overflows its own. Once those changes have left,
// and the recount one window later has dropped the b it held, the values
// are those of the twin walk.
TEST(Cmo, RecoversTheWindowsValuesAfterAnOverflow) {
  const std::uint64_t n = 14;
  const testing::Candles walk = testing::rough_candles(300);
  testing::expect_twin({{"Cmo", {testing::U(n)}}, testing::with_swing(walk, 50), walk, testing::settled(52, n)});
}

}  // namespace cmo_test
}  // namespace velmor::indicators
