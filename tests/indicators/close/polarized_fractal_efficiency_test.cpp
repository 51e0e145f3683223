#include "indicators/close/polarized_fractal_efficiency.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace {

using testing::Values;

TEST(PolarizedFractalEfficiency, SignedStraightLineOverPath) {
  const double e3 = (std::sqrt(13.0) * 100.0) / (std::sqrt(2.0) + std::sqrt(5.0));
  struct Case {
    const char* what;
    std::uint64_t n, m;
    std::vector<double> closes;
    Values want;
  };
  const std::vector<Case> cases = {
      {"rising by one", 1, 1, {1, 2, 3, 4}, {{}, 100.0, 100.0, 100.0}},
      {"falling by one", 1, 1, {4, 3, 2, 1}, {{}, -100.0, -100.0, -100.0}},
      {"constant", 1, 1, {4, 4, 4}, {{}, 0.0, 0.0}},
      {"two-bar look-back", 2, 1, {0, 1, 3}, {{}, {}, e3}},
      // The average seeds with the mean of the first two efficiencies.
      {"smoothed", 1, 2, {1, 2, 1}, {{}, {}, (-100.0 + 100.0) / 2.0}},
  };
  for (const auto& c : cases) {
    auto p = PolarizedFractalEfficiency::create(c.n, c.m);
    ASSERT_TRUE(p);
    for (std::size_t i = 0; i < c.closes.size(); ++i)
      EXPECT_TRUE(testing::same(p->update(c.closes[i]), c.want[i]))
          << c.what << ", close " << i + 1;
  }
}

TEST(PolarizedFractalEfficiency, OverflowingEfficiencyIsSkipped) {
  // A jump too large for the squared distance makes the ratio NaN: no value,
  // and the average is not stepped.
  auto p = PolarizedFractalEfficiency::create(1, 1);
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->update(0.0));
  EXPECT_FALSE(p->update(1e300));
  EXPECT_FALSE(p->update(2e300));
}

}  // namespace
}  // namespace velmor::indicators
