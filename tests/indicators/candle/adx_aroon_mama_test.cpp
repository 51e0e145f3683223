#include "indicators/candle/adx_aroon_mama.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace adx_aroon_mama_test {

using namespace testing;
using Error = core::IndicatorError;

const Error kLimits = Error::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");

TEST(CoreAdapters, ConstructionChecks) {
  const std::vector<Refusal> cases = {
      {{"Adx", {U(0)}}, Error::period_zero()},
      {{"Adx", {U(kMax + 1)}}, Error::max_period()},
      {{"Aroon", {U(0)}}, Error::period_zero()},
      {{"Aroon", {U(kHuge)}}, Error::max_period()},
      {{"Mama", {F(0.5), F(0.6)}}, kLimits},  // slow above fast
      {{"Mama", {F(1.5), F(0.05)}}, kLimits},  // fast above 1
      {{"Mama", {F(0.5), F(0.0)}}, kLimits},  // slow 0
      {{"Mama", {F(0.5), F(-0.1)}}, kLimits},  // slow negative
      {{"Mama", {F(kNan), F(0.05)}}, kLimits},  // fast NaN
      {{"Mama", {F(0.5), F(kNan)}}, kLimits},  // slow NaN
      {{"Mama", {F(kInf), F(0.05)}}, kLimits},  // fast infinite
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_EQ(kLimits.display(), "invalid period: fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
  for (auto [fast, slow] : {std::pair{0.5, 0.5}, {1.0, 1.0}, {1.0, 4.9e-324}, {0.5, 0.05}})
    EXPECT_TRUE(make({"Mama", {F(fast), F(slow)}})) << fast << " " << slow;
  EXPECT_TRUE(make({"Adx", {U(kMax)}}));
  EXPECT_TRUE(make({"Aroon", {U(kMax)}}));
}

TEST(CoreAdapters, WarmUps) {
  const std::vector<WarmUpCase> cases = {
      {{"Adx", {U(1)}}, 2},
      {{"Adx", {U(14)}}, 28},
      {{"Adx", {U(kMax)}}, 2 * kMax},
      {{"Aroon", {U(1)}}, 2},
      {{"Aroon", {U(5)}}, 6},
      {{"Mama", {F(0.5), F(0.05)}}, 33},
      {{"Mama", {F(1.0), F(1.0)}}, 33},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
    if (c.warm_up >= 100) continue;
  }
  const Built mama{"Mama", {F(0.5), F(0.05)}};
}

// Period 2 on ranges of 4: the smoothed true range stays 8, so every step
// is exact. Directional moves +3, -1, none, +1 give DI pairs (37.5, 12.5),
// (18.75, 6.25), (21.875, 3.125) and DX 50, 50, 75; the ADX starts at the
// mean of the first two and then smooths: 50, (50 + 75) / 2.
TEST(Adx, PublishesPlusMinusAndAdx) {
  const Candles cs = {{0, 9, 10, 8, 9, 1},
                      {0, 12, 13, 9, 12, 1},
                      {0, 9, 12, 8, 9, 1},
                      {0, 10, 12, 8, 10, 1},
                      {0, 12, 13, 9, 12, 1}};
  auto a = make({"Adx", {U(2)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(steps[i].value) << i;
  EXPECT_TRUE(same(steps[3].value, 18.75));
  EXPECT_TRUE(same_outputs(steps[3].outputs, {{"plus_di", 18.75}, {"minus_di", 6.25}, {"adx", 50.0}}));
  EXPECT_TRUE(same(steps[4].value, 21.875));
  EXPECT_TRUE(same_outputs(steps[4].outputs, {{"plus_di", 21.875}, {"minus_di", 3.125}, {"adx", 62.5}}));
}

TEST(Adx, IdenticalCandlesGiveZeros) {
  auto a = make({"Adx", {U(14)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, Candles(30, core::Candle{0, 10.0, 12.0, 9.0, 11.0, 5.0}));
  EXPECT_FALSE(steps[26].value);
  ASSERT_TRUE(steps[27].value);
  EXPECT_TRUE(same_outputs(steps[29].outputs, {{"plus_di", 0.0}, {"minus_di", 0.0}, {"adx", 0.0}}));
}

TEST(Aroon, UpAndDownInStepsOfTwenty) {
  Candles cs;
  for (auto [h, l] : {std::pair{5.0, 3.0}, {6.0, 4.0}, {9.0, 5.0}, {7.0, 4.0}, {6.0, 3.0}, {5.0, 1.0}, {4.0, 2.0}})
    cs.push_back({0, l, h, l, l, 1.0});
  auto a = make({"Aroon", {U(5)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(steps[i].value);
  EXPECT_TRUE(same(steps[5].value, 40.0));
  EXPECT_TRUE(same_outputs(steps[5].outputs, {{"up", 40.0}, {"down", 100.0}}));
  EXPECT_TRUE(same_outputs(steps[6].outputs, {{"up", 20.0}, {"down", 80.0}}));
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
