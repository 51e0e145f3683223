/*
 * Tests the Adx, Aroon and Mama adapters. It covers their construction refusals, their warm-up
 * lengths and their skipping of bad input. It also checks that the published value and named
 * outputs match the core types run side by side on the same data. The build, make and run helpers
 * come from the candle fixture.
 */
#include "indicators/adx_aroon_mama.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using Error = core::IndicatorError;

// Mama takes fast_limit then slow_limit, and every range breach, including NaN and infinity,
// yields this one error.
const Error kLimits = Error::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");

TEST(CoreAdapters, ConstructionChecks) {
  const Builder adx = &build<AdxIndicator>;
  const Builder aroon = &build<AroonIndicator>;
  const Builder mama = &build<MamaIndicator>;
  const std::vector<Refusal> cases = {
      {{"Adx", adx, {U(0)}}, Error::period_zero()},
      {{"Adx", adx, {U(kMax + 1)}}, Error::max_period()},
      {{"Aroon", aroon, {U(0)}}, Error::period_zero()},
      {{"Aroon", aroon, {U(kHuge)}}, Error::max_period()},
      {{"Mama slow above fast", mama, {F(0.5), F(0.6)}}, kLimits},
      {{"Mama fast above 1", mama, {F(1.5), F(0.05)}}, kLimits},
      {{"Mama slow 0", mama, {F(0.5), F(0.0)}}, kLimits},
      {{"Mama slow negative", mama, {F(0.5), F(-0.1)}}, kLimits},
      {{"Mama fast NaN", mama, {F(kNan), F(0.05)}}, kLimits},
      {{"Mama slow NaN", mama, {F(0.5), F(kNan)}}, kLimits},
      {{"Mama fast infinite", mama, {F(kInf), F(0.05)}}, kLimits},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_EQ(kLimits.display(), "invalid period: fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1");
  // Equal limits and a subnormal slow limit are accepted, so only strict positivity and the
  // ordering are required.
  for (auto [fast, slow] : {std::pair{0.5, 0.5}, {1.0, 1.0}, {1.0, 4.9e-324}, {0.5, 0.05}})
    EXPECT_TRUE(make({"Mama", mama, {F(fast), F(slow)}})) << fast << " " << slow;
  EXPECT_TRUE(make({"Adx", adx, {U(kMax)}}));
  EXPECT_TRUE(make({"Aroon", aroon, {U(kMax)}}));
}

TEST(CoreAdapters, WarmUpsAndRefusedBars) {
  // Expected warm-ups: Adx 2n, Aroon n + 1, and Mama 33 whatever its limits.
  const std::vector<WarmUpCase> cases = {
      {{"Adx", &build<AdxIndicator>, {U(1)}}, 2},
      {{"Adx", &build<AdxIndicator>, {U(14)}}, 28},
      {{"Adx", &build<AdxIndicator>, {U(kMax)}}, 2 * kMax},
      {{"Aroon", &build<AroonIndicator>, {U(1)}}, 2},
      {{"Aroon", &build<AroonIndicator>, {U(5)}}, 6},
      {{"Mama", &build<MamaIndicator>, {F(0.5), F(0.05)}}, 33},
      {{"Mama", &build<MamaIndicator>, {F(1.0), F(1.0)}}, 33},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
    // The kMax case only checks the warm-up count; the bar-by-bar helpers run on the shorter
    // cases.
    if (c.warm_up >= 100) continue;
    expect_first_candle_value_at_warm_up(c.built);
    if (c.built.name != "Mama") expect_bad_candles_skipped(c.built);
  }
  const Built mama{"Mama", &build<MamaIndicator>, {F(0.5), F(0.05)}};
  expect_non_finite_skipped(mama);
  // Mama is checked for bad-bar skipping separately, over 150 bars, using candles whose close is
  // non-finite.
  expect_bad_candles_skipped(mama, 150, &non_finite_closes);
}

// The outputs are the core's values in order, the first being the value.
TEST(Adx, PublishesTheCoreTriple) {
  const Candles cs = rough_candles(200);
  for (std::uint64_t n : {1U, 5U, 14U}) {
    Adx core(n);
    auto a = make({"Adx", &build<AdxIndicator>, {U(n)}});
    ASSERT_TRUE(a);
    const auto steps = run(**a, cs);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const auto want = core.update(cs[i]);
      ASSERT_EQ(steps[i].value.has_value(), want.has_value()) << n << " at " << i;
      if (!want) continue;
      EXPECT_TRUE(same(steps[i].value, want->plus_di));
      EXPECT_TRUE(same_outputs(steps[i].outputs,
                               {{"plus_di", want->plus_di}, {"minus_di", want->minus_di}, {"adx", want->adx}}))
          << n << " at " << i;
    }
  }
}

TEST(Adx, IdenticalCandlesGiveZeros) {
  auto a = make({"Adx", &build<AdxIndicator>, {U(14)}});
  ASSERT_TRUE(a);
  // Repeated identical candles have no directional movement, so both DIs and the ADX come out 0.
  // The first value appears at index 27, one before the warm-up count of 28.
  const auto steps = run(**a, Candles(30, core::Candle{0, 10.0, 12.0, 9.0, 11.0, 5.0}));
  EXPECT_FALSE(steps[26].value);
  ASSERT_TRUE(steps[27].value);
  EXPECT_TRUE(same_outputs(steps[29].outputs, {{"plus_di", 0.0}, {"minus_di", 0.0}, {"adx", 0.0}}));
}

TEST(Aroon, UpAndDownInStepsOfTwenty) {
  Candles cs;
  // Open, low and close are set to the low, so only the highs and lows vary.
  for (auto [h, l] : {std::pair{5.0, 3.0}, {6.0, 4.0}, {9.0, 5.0}, {7.0, 4.0}, {6.0, 3.0}, {5.0, 1.0}, {4.0, 2.0}})
    cs.push_back({0, l, h, l, l, 1.0});
  auto a = make({"Aroon", &build<AroonIndicator>, {U(5)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(steps[i].value);
  // At index 5 the six highs are 5,6,9,7,6,5, with the peak 9 three bars back: (5 - 3) / 5 * 100 =
  // 40. The lows' minimum of 1 is the newest bar, so down is 100. At index 6 the peak is four bars
  // back (20) and the low one bar back (80).
  EXPECT_TRUE(same(steps[5].value, 40.0));
  EXPECT_TRUE(same_outputs(steps[5].outputs, {{"up", 40.0}, {"down", 100.0}}));
  EXPECT_TRUE(same_outputs(steps[6].outputs, {{"up", 20.0}, {"down", 80.0}}));
}

TEST(Mama, PublishesMamaAndFama) {
  const auto xs = wavy(120);
  Mama core(0.5, 0.05);
  auto a = make({"Mama", &build<MamaIndicator>, {F(0.5), F(0.05)}});
  ASSERT_TRUE(a);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto want = core.update(xs[i]);
    // Flat candles carry the same value the core receives directly.
    core::Candle c{0, xs[i], xs[i], xs[i], xs[i], 1.0};
    const auto got = (*a)->update(context_of(c));
    ASSERT_EQ(got.has_value(), want.has_value()) << i;
    if (!want) continue;
    EXPECT_TRUE(same(got, want->mama));
    const Outputs o((*a)->outputs().begin(), (*a)->outputs().end());
    EXPECT_TRUE(same_outputs(o, {{"mama", want->mama}, {"fama", want->fama}})) << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
