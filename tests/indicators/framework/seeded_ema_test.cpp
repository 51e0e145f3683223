#include "indicators/framework/seeded_ema.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace seeded_ema_test {

using testing::Opt;
using testing::step_all;
using testing::Values;

TEST(SeededEma, InitialFields) {
  const SeededEma e(9);
  EXPECT_EQ(e.period, 9U);
  EXPECT_EQ(e.alpha, 2.0 / 10.0);
  EXPECT_EQ(e.beta, 1.0 - 2.0 / 10.0);
  EXPECT_EQ(e.value, 0.0);
  EXPECT_TRUE(std::signbit(e.seed_sum));
  EXPECT_EQ(e.seed_count, 0U);
  EXPECT_FALSE(e.seeded);
  // Fixed weights keep both values as given.
  const SeededEma fixed(26, 0.075, 0.925);
  EXPECT_EQ(fixed.alpha, 0.075);
  EXPECT_EQ(fixed.beta, 0.925);
}

TEST(SeededEma, SeedIsThePlainMeanOfTheFirstInputs) {
  struct Case {
    std::uint64_t period;
    std::vector<double> xs;
    Values want;
  };
  const std::vector<Case> cases = {
      {3, {1, 2, 3}, {std::nullopt, std::nullopt, 2.0}},
      // Period 1: alpha 1 and beta 0, so every value is the input.
      {1, {5, -7.25, 0.1, 1e300}, {5.0, -7.25, 0.1, 1e300}},
      {2, {4, 8, 2}, {std::nullopt, 6.0, std::fma(2.0 / 3.0, 2.0, (1.0 - 2.0 / 3.0) * 6.0)}},
  };
  for (const auto& c : cases) {
    SeededEma e(c.period);
    EXPECT_EQ(step_all(e, c.xs), c.want) << "period " << c.period;
  }
  // A seed of negative zeros keeps the sign.
  SeededEma z(2);
  const auto v = step_all(z, {-0.0, -0.0});
  ASSERT_TRUE(v[1]);
  EXPECT_TRUE(std::signbit(*v[1]));
}

// After the seed each value is fma(alpha, x, beta * value) with one
// rounding; the plain two-rounding form gives a different bit here.
TEST(SeededEma, StepIsOneFusedMultiplyAdd) {
  SeededEma e(4);
  step_all(e, {1, 2, 3, 4});
  ASSERT_EQ(e.value, 2.5);
  const double alpha = 2.0 / 5.0;
  const double beta = 1.0 - alpha;
  const double x = 3.3;
  const double fused = std::fma(alpha, x, beta * 2.5);
  ASSERT_NE(fused, alpha * x + beta * 2.5);
  EXPECT_EQ(e.update(x), fused);
}

}  // namespace
}  // namespace velmor::indicators
