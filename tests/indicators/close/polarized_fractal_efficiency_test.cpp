#include "indicators/close/polarized_fractal_efficiency.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace polarized_fractal_efficiency_test {

TEST(PolarizedFractalEfficiency, SignedStraightLineOverPath) {
  const double e3 = (std::sqrt(13.0) * 100.0) / (std::sqrt(2.0) + std::sqrt(5.0));
  using testing::U;
  struct Case {
    const char* what;
    testing::Example example;
  };
  const auto pfe = [](std::uint64_t n, std::uint64_t m) -> testing::Built {
    return {"PolarizedFractalEfficiency", {U(n), U(m)}};
  };
  // A jump of 1e200 makes a segment length inf and the sum inf; it is taken
  // again from the window until the segment has left.
  const double r2 = std::sqrt(std::fma(1.0, 1.0, 1.0));
  const double after_jump = (std::sqrt(std::fma(1.0, 1.0, 1.0 * 1.0)) * 100.0) / (0.0 + r2);
  const std::vector<Case> cases = {
      {"rising by one", {pfe(1, 1), {1, 2, 3, 4}, {{}, 100.0, 100.0, 100.0}}},
      {"an overflowing segment", {pfe(1, 1), {0, 1e200, 0, 1, 2}, {{}, {}, {}, after_jump, after_jump}}},
      {"falling by one", {pfe(1, 1), {4, 3, 2, 1}, {{}, -100.0, -100.0, -100.0}}},
      {"constant", {pfe(1, 1), {4, 4, 4}, {{}, 0.0, 0.0}}},
      {"two-bar look-back", {pfe(2, 1), {0, 1, 3}, {{}, {}, e3}}},
      // The average seeds with the mean of the first two efficiencies.
      {"smoothed", {pfe(1, 2), {1, 2, 1}, {{}, {}, (-100.0 + 100.0) / 2.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::expect_values(c.example);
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
