#include "indicators/close/hilbert_transform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace hilbert_transform_test {

using namespace testing;

TEST(HilbertTransform, DeclaredWarmUp) {
  for (const Built& b : std::vector<Built>{{"HilbertDominantCycle", {}},
                                           {"AdaptiveCycle", {}}}) {
    expect_warm_up({b, 50});
  }
}

// The front end completes from the 22nd close. While the period is below
// 4 the limited candidate is 6 whatever the data, so the period runs
// 1.2000000000000002, 2.16, ... from 0.0.
TEST(HilbertTransform, PeriodSequenceOnTheFirstCompletedBars) {
  const std::vector<double> want = {1.2000000000000002, 2.16, 2.9280000000000004, 3.5424000000000007,
                                    4.033920000000001};
  for (const auto& xs : {wavy(26), std::vector<double>(26, 0.0), wavy(26, -3e5)}) {
    HilbertFrontEnd<false> f;
    double smooth_period = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_EQ(f.step(xs[i]), i + 1 >= 22) << "close " << i + 1;
      if (i + 1 < 22) {
        EXPECT_EQ(f.period(), 0.0);
        continue;
      }
      EXPECT_EQ(f.period(), want[i - 21]) << "close " << i + 1;
      smooth_period = (0.67 * smooth_period) + (want[i - 21] * 0.33);
      EXPECT_EQ(f.smooth_period(), smooth_period);
    }
  }
}

// On a zero close nothing is measured: the period climbs to 6 by the same
// rule, and the values are the smoothed period and half of it rounded.
TEST(HilbertTransform, ZeroClosesFollowTheLimitedPeriod) {
  double period = 0.0;
  double sp = 0.0;
  for (int i = 22; i <= 50; ++i) {
    const double c = std::min(50.0, std::max(6.0, std::max(std::min(period, 1.5 * period), 0.67 * period)));
    period = (period * 0.8) + (c * 0.2);
    sp = (0.67 * sp) + (period * 0.33);
  }
  std::vector<double> zeros(52, 0.0);
  Values want(52);
  want[49] = sp;
  expect_values({{"HilbertDominantCycle", {}}, std::vector<double>(50, 0.0),
                 Values(want.begin(), want.begin() + 50)});
  auto a = make({"AdaptiveCycle", {}});
  ASSERT_TRUE(a);
  const Values v = feed(**a, zeros);
  EXPECT_EQ(v[49], Opt(std::round(sp * 0.5)));
}

TEST(HilbertTransform, AdaptiveCycleIsAWholeLengthFromThreeToTwentyFive) {
  for (double len : {4.0, 10.0, 30.0, 45.0, 80.0}) {
    auto a = make({"AdaptiveCycle", {}});
    auto h = make({"HilbertDominantCycle", {}});
    ASSERT_TRUE(a && h);
    std::vector<double> xs;
    for (int i = 0; i < 300; ++i) xs.push_back(100.0 + 5.0 * std::sin(6.283185307179586 * i / len) + 0.01 * i);
    const Values v = feed(**a, xs);
    const Values p = feed(**h, xs);
    for (std::size_t i = 49; i < v.size(); ++i) {
      ASSERT_TRUE(v[i] && p[i]);
      EXPECT_EQ(*v[i], std::min(25.0, std::max(3.0, std::round(*p[i] * 0.5))));
      EXPECT_EQ(*v[i], std::trunc(*v[i]));
      EXPECT_GE(*v[i], 3.0);
      EXPECT_LE(*v[i], 25.0);
    }
  }
}

// Row k holds (sin, cos) of 2 pi j / k for j < k; row 0 is empty.
TEST(HilbertTransform, DftTableRows) {
  EXPECT_TRUE(dft_table_row(0).empty());
  for (std::size_t k : {1U, 4U, 17U, 50U}) {
    const auto row = dft_table_row(k);
    ASSERT_EQ(row.size(), k);
    for (std::size_t j = 0; j < k; ++j) {
      const double t = ((2.0 * static_cast<double>(j)) * 3.141592653589793) / static_cast<double>(k);
      EXPECT_EQ(row[j][0], std::sin(t));
      EXPECT_EQ(row[j][1], std::cos(t));
    }
  }
  EXPECT_EQ(dft_table_row(50).data(), dft_table_row(50).data());
}

}  // namespace
}  // namespace velmor::indicators
