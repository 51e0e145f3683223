#include "indicators/candle/adx.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace adx_test {

using namespace testing;
using Error = core::IndicatorError;

TEST(Adx, ConstructionChecksAndWarmUps) {
  expect_refused({{"Adx", {U(0)}}, Error::period_zero()});
  expect_refused({{"Adx", {U(kMax + 1)}}, Error::max_period()});
  EXPECT_TRUE(make({"Adx", {U(kMax)}}));
  const std::vector<WarmUpCase> cases = {
      {{"Adx", {U(1)}}, 2},
      {{"Adx", {U(14)}}, 28},
      {{"Adx", {U(kMax)}}, 2 * kMax},
  };
  for (const auto& c : cases) expect_warm_up(c);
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

core::Candle bar(double high, double low, double close) { return {0, low, high, low, close, 1.0}; }

AdxValue with_dx(double p, double m) {
  const double s = p + m;
  return {p, m, s == 0.0 ? 0.0 : std::fabs(p - m) * 100.0 / s};
}

TEST(Adx, WorkedExample) {
  Adx a(2);
  EXPECT_EQ(a.update(bar(10, 8, 9)), std::nullopt);
  EXPECT_EQ(a.update(bar(12, 9, 11)), std::nullopt);  // TR 3, +DM 2
  EXPECT_EQ(a.update(bar(11, 7, 8)), std::nullopt);   // TR 4, -DM 2; sums seed, DX 0
  EXPECT_EQ(a.last_plus_di(), 200.0 / 7.0);
  EXPECT_EQ(a.last_minus_di(), 200.0 / 7.0);
  // TR 5, +DM 2: 5 + (7 - 7 / 2), 2 + (2 - 2 / 2), 0 + (2 - 2 / 2).
  const double p = (3.0 * 100.0) / 8.5;
  const double m = (1.0 * 100.0) / 8.5;
  const double dx = std::fabs(p - m) * 100.0 / (p + m);
  EXPECT_EQ(a.update(bar(13, 10, 12)), (AdxValue{p, m, ((-0.0 + 0.0) + dx) / 2.0}));
}

// With n = 1 the smoothed values are the bar's own, so each case shows one
// bar's directional movement: (+DM * 100 / TR, -DM * 100 / TR).
TEST(Adx, DirectionalMovementOfOneBar) {
  struct Case {
    const char* what;
    core::Candle prev, cur;
    AdxValue want;
  };
  const Case cases[] = {
      {"up move", bar(10, 8, 9), bar(12, 9, 11), with_dx(200.0 / 3.0, 0.0)},
      {"down move", bar(10, 8, 9), bar(9, 5, 6), with_dx(0.0, 300.0 / 4.0)},
      {"both moves, up larger", bar(10, 8, 9), bar(13, 7, 9), with_dx(300.0 / 6.0, 0.0)},
      {"inside bar", bar(10, 8, 9), bar(9.5, 8.5, 9), with_dx(0.0, 0.0)},
      {"equal moves", bar(10, 8, 9), bar(11, 7, 9), with_dx(0.0, 0.0)},
      {"gap above close", bar(10, 8, 9), bar(15, 14, 14.5), with_dx(500.0 / 6.0, 0.0)},
      {"gap below close", bar(10, 8, 9), bar(4, 3, 3.5), with_dx(0.0, 500.0 / 6.0)},
      {"no range", bar(5, 5, 5), bar(5, 5, 5), with_dx(0.0, 0.0)},
  };
  for (const auto& c : cases) {
    Adx a(1);
    EXPECT_EQ(a.update(c.prev), std::nullopt);
    EXPECT_EQ(a.update(c.cur), c.want) << c.what;
  }
}

TEST(Adx, FlatCandlesGiveZeros) {
  Adx a(2);
  std::vector<std::optional<AdxValue>> got;
  for (int i = 0; i < 6; ++i) got.push_back(a.update(bar(3, 3, 3)));
  const std::optional<AdxValue> none;
  const AdxValue zero{0.0, 0.0, 0.0};
  EXPECT_EQ(got, (std::vector<std::optional<AdxValue>>{none, none, none, zero, zero, zero}));
}

// The ADX step (DX + (n - 1) ADX) / n is rounded operation by operation; a
// fused multiply-add would give ...821 for the last value.
TEST(Adx, AdxStepIsSeparatelyRounded) {
  const core::Candle bars[] = {bar(6, 4, 5),     bar(7, 4, 5.5),  bar(16, 10, 13),
                               bar(22.5, 14, 18.25), bar(15, 8, 11.5), bar(15, 11, 13),
                               bar(19, 16, 17.5), bar(12.5, 3, 7.75), bar(14.5, 13, 13.75)};
  Adx a(4);
  std::vector<AdxValue> got;
  for (const auto& b : bars)
    if (auto v = a.update(b)) got.push_back(*v);
  ASSERT_EQ(got.size(), 2u);  // first value with candle 2n = 8
  EXPECT_EQ(got[0], (AdxValue{28.236075739120807, 44.026132211272284, 43.664765578087902}));
  EXPECT_EQ(got[1], (AdxValue{28.519335391854138, 35.077194530216147, 35.326489655682828}));
}

}  // namespace adx_test
}  // namespace velmor::indicators
