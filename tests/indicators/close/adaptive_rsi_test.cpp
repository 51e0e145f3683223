#include "indicators/close/adaptive_rsi.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace adaptive_rsi_test {

using namespace testing;
using core::IndicatorError;

TEST(AdaptiveRsiFamily, ChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const std::vector<Refusal> cases = {
      {{"AdaptiveRsi", {U(0)}}, zero},
      {{"AdaptiveRsi", {U(kMax + 1)}}, max},
      {{"Rsx", {U(0)}}, zero},
      {{"Rsx", {U(kHuge)}}, max},
      {{"DynamicMomentumIndex", {U(0)}}, zero},
      {{"DynamicMomentumIndex", {U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  const std::vector<WarmUpCase> warm = {
      {{"AdaptiveRsi", {U(kMax)}}, kMax + 1},
      {{"AnchoredRsi", {}}, 2},
      {{"Rsx", {U(kMax)}}, kMax + 1},
      {{"DynamicMomentumIndex", {U(1)}}, 31},
      {{"DynamicMomentumIndex", {U(kMax)}}, 31},
  };
  for (const auto& w : warm) expect_warm_up(w);
}

TEST(AdaptiveRsiFamily, FlatClosesGiveFifty) {
  const std::vector<double> flat(40, 7.0);
  for (const Built& b : {Built{"AdaptiveRsi", {U(3)}}, Built{"AnchoredRsi", {}},
                         Built{"Rsx", {U(3)}},
                         Built{"DynamicMomentumIndex", {U(14)}}}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    const Values v = feed(**a, flat);
    EXPECT_TRUE(same(v.back(), 50.0)) << b.name;
  }
}

TEST(AnchoredRsi, Examples) {
  const Built b{"AnchoredRsi", {}};
  expect_values({b, {10, 11}, {{}, 100.0}});
  expect_values({b, {10, 9}, {{}, 100.0 - 100.0 / (0.0 / 1.0 + 1.0)}});
  expect_values({b, {10, 10}, {{}, 50.0}});
  // A long rise then an equal fall: 50, however long ago the rise was.
  std::vector<double> xs;
  for (int i = 0; i <= 50; ++i) xs.push_back(i);
  for (int i = 49; i >= 0; --i) xs.push_back(i);
  auto a = make(b);
  ASSERT_TRUE(a);
  EXPECT_TRUE(same(feed(**a, xs).back(), 50.0));
}

TEST(AdaptiveRsi, SeedsThenSmoothsOnTheEfficiencyRatio) {
  // n = 2: seeded at close 3, smoothed from close 4 with er over the last
  // 2 changes.
  const std::vector<double> xs = {10, 12, 11, 13, 13};
  double g = (0.0 + 2.0 + 0.0) / 2.0;
  double l = (0.0 + 0.0 + 1.0) / 2.0;
  const double v3 = g / (l + g) * 100.0;
  // Close 4: changes |-1| + |2| = 3; er = |13 - 12| / 3.
  double sc = (1.0 / (1.0 + 2.0)) * 0.6021505376344085 + 0.06451612903225806;
  sc = sc * sc;
  g = (2.0 - g) * sc + g;
  l = (0.0 - l) * sc + l;
  const double v4 = g / (l + g) * 100.0;
  // Close 5: changes 2 + 0 = 2; er = |13 - 11| / 2 = 1.
  sc = 1.0 * 0.6021505376344085 + 0.06451612903225806;
  sc = sc * sc;
  g = (0.0 - g) * sc + g;
  l = (0.0 - l) * sc + l;
  const double v5 = g / (l + g) * 100.0;
  expect_values({{"AdaptiveRsi", {U(2)}}, xs, {{}, {}, v3, v4, v5}});
}

TEST(AdaptiveRsi, FlatWindowUsesTheSlowConstant) {
  // n = 2: seeded at close 3; at close 5 both changes in the window are 0,
  // the sum is exactly 0 and the constant is (2/31)^2.
  double g = (2.0 + 0.0) / 2.0;
  double l = (1.0 + 0.0) / 2.0;
  double sc = 1.0 * 0.6021505376344085 + 0.06451612903225806;  // er = |2 - 3| / 1
  sc = sc * sc;
  g = (0.0 - g) * sc + g;
  l = (0.0 - l) * sc + l;
  const double v4 = g / (l + g) * 100.0;
  g = (0.0 - g) * 0.004162330905306971 + g;
  l = (0.0 - l) * 0.004162330905306971 + l;
  const double v5 = g / (l + g) * 100.0;
  auto a = AdaptiveRsi::create(2);
  ASSERT_TRUE(a);
  const Values got = step_all(*a, {1, 3, 2, 2, 2});
  EXPECT_TRUE(same(got[3], v4));
  EXPECT_TRUE(same(got[4], v5));
  EXPECT_EQ(a->abs_change_sum(), 0.0);
}

TEST(AdaptiveRsi, OverflowingChangeLeavesTheSum) {
  auto a = AdaptiveRsi::create(2);
  ASSERT_TRUE(a);
  // The infinite change is summed again from the window until it leaves;
  // then the running sum carries on from 1e308 (its 1 absorbed), as the
  // running sum always does.
  step_all(*a, {1.0, 1e308, -1e308, 1.0, 2.0, 3.0});
  EXPECT_EQ(a->abs_change_sum(), 1.0);
}

TEST(Rsx, FiltersFromTheSecondClose) {
  // p0 = 1: alpha = 3 / 3 = 1, beta = 0, so every filter follows its input.
  expect_values({{"Rsx", {U(1)}}, {5, 6, 4}, {{}, 100.0, 0.0}});
  // p0 = 2: the value is held back until the second change.
  const double a = 3.0 / (2.0 + 2.0);
  const double b = 1.0 - a;
  std::array<double, 6> f{}, g{};
  auto run = [&](std::array<double, 6>& s, double u) {
    for (std::size_t k = 0; k < 6; k += 2) {
      s[k] = u * a + s[k] * b;
      s[k + 1] = s[k + 1] * b + a * s[k];
      u = s[k] * 1.5 - s[k + 1] * 0.5;
    }
    return u;
  };
  std::vector<double> xs = {10, 11, 10.5, 12};
  Values want = {std::nullopt, std::nullopt};
  run(f, 1.0);
  run(g, 1.0);
  for (double d : {-0.5, 1.5}) {
    const double v = run(f, d), w = run(g, std::fabs(d));
    double r = w > 0.0 ? (v / w + 1.0) * 50.0 : 50.0;
    r = r < 0.0 ? 0.0 : (r > 100.0 ? 100.0 : r);
    want.push_back(r);
  }
  expect_values({{"Rsx", {U(2)}}, xs, want});
  // Never outside [0, 100].
  auto c = make({"Rsx", {U(3)}});
  ASSERT_TRUE(c);
  for (const auto& v : feed(**c, wavy(200)))
    if (v) {
      EXPECT_TRUE(*v >= 0.0 && *v <= 100.0);
    }
}

TEST(DynamicMomentumIndex, LookBackFollowsTheVolatilityRatio) {
  struct Case {
    double sd, average;
    std::uint64_t want;
  };
  const std::vector<Case> cases = {
      {1.0, 1.0, 14}, {2.0, 1.0, 7}, {0.25, 1.0, 30}, {7.0, 1.0, 5}, {0.0, 1.0, 30}, {1.0, 0.0, 30},
      {1.0, 1e-300, 5},  // a tiny look-back rounds to 0: raised to 5
  };
  for (const auto& c : cases)
    EXPECT_EQ(DynamicMomentumIndex::look_back_for(14.0, c.sd, c.average), c.want) << c.sd << " / " << c.average;
}

TEST(DynamicMomentumIndex, UsesTheNewestChangesOnly) {
  // Flat closes give sd 0 and the full look-back of 30; every change in
  // the window counts.
  std::vector<double> xs(31, 5.0);
  xs[1] = 6.0;  // change +1 then -1, both in the window at close 31
  auto a = DynamicMomentumIndex::create(14);
  ASSERT_TRUE(a);
  std::optional<double> v;
  for (double x : xs) v = a->update(x);
  ASSERT_TRUE(v);
  // sd at close 31 is 0: look-back 30.
  EXPECT_EQ(a->look_back(), 30u);
  EXPECT_TRUE(same(v, 1.0 / (1.0 + 1.0) * 100.0));
  // Next close: the +1 leaves, only the -1 remains.
  EXPECT_TRUE(same(a->update(5.0), 0.0));
}

}  // namespace
}  // namespace velmor::indicators
