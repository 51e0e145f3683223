#include "indicators/close/mama.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace mama_test {

using namespace testing;
using Error = core::IndicatorError;

std::vector<double> cycle(std::size_t len, double bars_per_cycle) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < len; ++i)
    xs.push_back(50.0 + 10.0 * std::sin(6.283185307179586 * static_cast<double>(i) / bars_per_cycle));
  return xs;
}

TEST(Mama, ConstantZeroInput) {
  Mama m(0.5, 0.05);
  for (int i = 1; i <= 40; ++i) {
    const auto v = m.update(0.0);
    if (i < 33) {
      EXPECT_EQ(v, std::nullopt) << "input " << i;
    } else {
      EXPECT_EQ(v, (MamaValue{0.0, 0.0})) << "input " << i;
    }
    // The period leaves 0 with input 22: the clamp to 6, weighted 0.2.
    const double p22 = 0.8 * 0.0 + 0.2 * 6.0;
    const double want = i < 22 ? 0.0 : i == 22 ? p22 : i == 23 ? 0.8 * p22 + 0.2 * 6.0 : m.period();
    EXPECT_EQ(m.period(), want) << "input " << i;
    EXPECT_EQ(m.phase(), 0.0);
  }
  EXPECT_LT(m.period(), 6.0);
  EXPECT_GT(m.period(), 5.0);
  EXPECT_EQ(m.last_value(), (MamaValue{0.0, 0.0}));
}

// With equal limits alpha is fixed, so MAMA and FAMA follow the plain
// exponential recursion from input 22 on, starting at the smooth of input 9.
TEST(Mama, EqualLimitsFixAlpha) {
  const auto xs = cycle(80, 17.0);
  for (double alpha : {0.5, 0.25, 1.0}) {
    Mama m(alpha, alpha);
    double smooth9 = 4.0 * xs[8];
    smooth9 = (3.0 * xs[7]) + smooth9;
    smooth9 = (xs[6] + xs[6]) + smooth9;
    smooth9 = (smooth9 + xs[5]) / 10.0;
    double mama = smooth9, fama = smooth9;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const auto v = m.update(xs[i]);
      if (i + 1 >= 22) {
        mama = (1.0 - alpha) * mama + alpha * xs[i];
        fama = (1.0 - 0.5 * alpha) * fama + (0.5 * alpha) * mama;
      }
      if (i + 1 >= 33) {
        EXPECT_EQ(v, (MamaValue{mama, fama})) << "alpha " << alpha << " input " << i + 1;
      } else {
        EXPECT_EQ(v, std::nullopt);
      }
    }
  }
}

TEST(Mama, NonFiniteInputsLeaveNoTrace) {
  const auto clean = cycle(150, 23.0);
  std::vector<double> dirty;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 4 == 1) dirty.push_back(kNan);
    if (i % 9 == 0) dirty.push_back(i % 2 ? kInf : -kInf);
    dirty.push_back(clean[i]);
  }
  Mama a(0.5, 0.05), b(0.5, 0.05);
  std::vector<MamaValue> va, vb;
  for (double x : clean)
    if (auto v = a.update(x)) va.push_back(*v);
  for (double x : dirty)
    if (auto v = b.update(x)) vb.push_back(*v);
  EXPECT_EQ(va.size(), clean.size() - 32);
  EXPECT_EQ(va, vb);
}

// On a pure cycle the measured period settles near the cycle's length, and
// the averages stay inside the range of the inputs.
TEST(Mama, TracksTheCycleOfASineWave) {
  for (double len : {15.0, 20.0, 30.0}) {
    const auto xs = cycle(400, len);
    Mama m(0.5, 0.05);
    for (double x : xs) {
      if (auto v = m.update(x)) {
        EXPECT_GE(v->mama, 40.0);
        EXPECT_LE(v->mama, 60.0);
        EXPECT_GE(v->fama, 40.0);
        EXPECT_LE(v->fama, 60.0);
      }
    }
    EXPECT_NEAR(m.period(), len, len * 0.15) << "cycle " << len;
  }
}

// The adapter's checks are the core's, in one message.
TEST(Mama, ConstructionChecksAndWarmUps) {
  const Error limits =
      Error::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
  const std::vector<std::pair<double, double>> refused = {
      {0.5, 0.6},     // slow above fast
      {1.5, 0.05},    // fast above 1
      {0.5, 0.0},     // slow 0
      {0.5, -0.1},    // slow negative
      {kNan, 0.05},   // fast NaN
      {0.5, kNan},    // slow NaN
      {kInf, 0.05},   // fast infinite
  };
  for (auto [fast, slow] : refused) expect_refused({{"Mama", {F(fast), F(slow)}}, limits});
  EXPECT_EQ(limits.display(), "invalid period: fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
  for (auto [fast, slow] : {std::pair{0.5, 0.5}, {1.0, 1.0}, {1.0, 4.9e-324}, {0.5, 0.05}})
    EXPECT_TRUE(make({"Mama", {F(fast), F(slow)}})) << fast << " " << slow;
  expect_warm_up({{"Mama", {F(0.5), F(0.05)}}, 33});
  expect_warm_up({{"Mama", {F(1.0), F(1.0)}}, 33});
}

// With equal limits alpha is fixed: from the 22nd close MAMA follows
// (1 - alpha) mama + alpha x and FAMA (1 - alpha / 2) fama + (alpha / 2)
// mama, both starting at the smoothed price of the 9th close; both are
// published from the 33rd, MAMA first and as the value.
TEST(Mama, PublishesMamaAndFama) {
  const auto xs = wavy(60);
  const double alpha = 0.25;
  const double smooth9 = (((xs[6] + xs[6]) + ((xs[7] * 3.0) + (xs[8] * 4.0))) + xs[5]) / 10.0;
  double mama = smooth9, fama = smooth9;
  auto a = make({"Mama", {F(alpha), F(alpha)}});
  ASSERT_TRUE(a);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i + 1 >= 22) {
      mama = (1.0 - alpha) * mama + alpha * xs[i];
      fama = (1.0 - 0.5 * alpha) * fama + (0.5 * alpha) * mama;
    }
    core::Candle c{0, xs[i], xs[i], xs[i], xs[i], 1.0};
    const auto got = (*a)->update(context_of(c));
    ASSERT_EQ(got.has_value(), i + 1 >= 33) << i;
    if (!got) continue;
    EXPECT_TRUE(same(got, mama)) << i;
    const Outputs o((*a)->outputs().begin(), (*a)->outputs().end());
    EXPECT_TRUE(same_outputs(o, {{"mama", mama}, {"fama", fama}})) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
