/*
 * Tests the BollingerBands and DoubleBollinger adapters. It covers the order in which construction
 * refusals fire, a warm-up equal to the period, and skipping of non-finite closes. It checks
 * worked band values, and it checks that both adapters publish the core BollingerBands results in
 * their fixed output order, with the double variant adding inner bands.
 */
#include "indicators/bollinger_bands.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "candle_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using Error = core::IndicatorError;

const Error kOrder = Error::invalid_period("double bollinger requires k_outer > k_inner");

// Builds flat candles whose open, high, low and close all equal the given value, so the indicators
// see exactly that close.
Candles closes(const std::vector<double>& xs) {
  Candles cs;
  for (double x : xs) cs.push_back({0, x, x, x, x, 1.0});
  return cs;
}

TEST(BollingerTypes, ConstructionChecksInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Builder bb = &build<BollingerBandsIndicator>;
  const Builder db = &build<DoubleBollinger>;
  // The single bands check the period before the multiplier. The double bands take period,
  // k_inner, k_outer and check both multipliers, then outer > inner, and only then the period. For
  // example {0, 3, 2} reports the ordering error rather than the zero period.
  const std::vector<Refusal> cases = {
      {{"period before multiplier", bb, {U(0), F(0)}}, Error::period_zero()},
      {{"too long", bb, {U(kMax + 1), F(-1)}}, Error::max_period()},
      {{"zero k", bb, {U(20), F(0)}}, Error::multiplier_not_positive()},
      {{"negative k", bb, {U(20), F(-2)}}, Error::multiplier_not_positive()},
      {{"NaN k", bb, {U(20), F(nan)}}, Error::multiplier_not_positive()},
      {{"infinite k", bb, {U(20), F(inf)}}, Error::multiplier_not_positive()},
      {{"multipliers before period", db, {U(0), F(0), F(2)}}, Error::multiplier_not_positive()},
      {{"outer not positive", db, {U(20), F(1), F(-2)}}, Error::multiplier_not_positive()},
      {{"outer NaN", db, {U(20), F(1), F(nan)}}, Error::multiplier_not_positive()},
      {{"equal", db, {U(20), F(2), F(2)}}, kOrder},
      {{"inner wider", db, {U(0), F(3), F(2)}}, kOrder},
      {{"zero period", db, {U(0), F(1), F(2)}}, Error::period_zero()},
      {{"too long", db, {U(kMax + 1), F(1), F(2)}}, Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_EQ(kOrder.display(), "invalid period: double bollinger requires k_outer > k_inner");
  EXPECT_EQ(Error::multiplier_not_positive().display(), "multiplier must be greater than zero");
  // A subnormal multiplier is accepted, so the only requirement is that it be finite and greater
  // than zero.
  EXPECT_TRUE(make({"subnormal k", bb, {U(kMax), F(4.9e-324)}}));
  EXPECT_TRUE(make({"limit", db, {U(kMax), F(1), F(2)}}));
}

TEST(BollingerTypes, WarmUpAndNonFiniteCloses) {
  for (const Built& b : {Built{"BollingerBands", &build<BollingerBandsIndicator>, {U(1), F(2)}},
                         Built{"BollingerBands", &build<BollingerBandsIndicator>, {U(20), F(2)}},
                         Built{"DoubleBollinger", &build<DoubleBollinger>, {U(1), F(1), F(2)}},
                         Built{"DoubleBollinger", &build<DoubleBollinger>, {U(20), F(1), F(2.5)}}}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), b.params[0].count) << b.name;
    EXPECT_TRUE((*a)->outputs().empty());
    expect_first_candle_value_at_warm_up(b);
    expect_non_finite_skipped(b);
    expect_bad_candles_skipped(b, 150, &non_finite_closes);
  }
}

TEST(BollingerBands, WorkedCases) {
  struct Case {
    std::string what;
    std::uint64_t period;
    double k;
    std::vector<double> xs;
    Outputs last;
  };
  // Population deviation of 1, 2, 3: the mean is 2 and the squared deviations 1, 0, 1 average to
  // 2/3, so sd = sqrt(2/3), about 0.816.
  const double sd = std::sqrt(2.0 / 3.0);
  const std::vector<Case> cases = {
      {"population deviation", 3, 2.0, {1, 2, 3},
       {{"upper", 2.0 + 2.0 * sd}, {"middle", 2.0}, {"lower", 2.0 - 2.0 * sd}, {"stddev", sd}}},
      {"period 1", 1, 2.0, {5, 7.5}, {{"upper", 7.5}, {"middle", 7.5}, {"lower", 7.5}, {"stddev", 0.0}}},
      {"constant", 4, 3.0, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1},
       {{"upper", 0.1}, {"middle", 0.1}, {"lower", 0.1}, {"stddev", 0.0}}},
  };
  for (const auto& c : cases) {
    auto a = make({"BollingerBands", &build<BollingerBandsIndicator>, {U(c.period), F(c.k)}});
    ASSERT_TRUE(a);
    const auto steps = run(**a, closes(c.xs));
    // The published value is the first output, the upper band.
    EXPECT_TRUE(same(steps.back().value, c.last[0].second)) << c.what;
    EXPECT_TRUE(same_outputs(steps.back().outputs, c.last)) << c.what;
  }
}

// Both types publish the core's bands in their fixed order; the inner pair
// of the double bands is w = sd * k_inner added to and taken from the mean.
TEST(BollingerTypes, OutputsFollowTheCore) {
  const auto xs = wavy(90);
  // The core runs at k = 2.5, which serves as k_outer for the double bands, so their outer pair
  // must equal the core's upper and lower.
  BollingerBands core(7, 2.5);
  auto bb = make({"BollingerBands", &build<BollingerBandsIndicator>, {U(7), F(2.5)}});
  auto db = make({"DoubleBollinger", &build<DoubleBollinger>, {U(7), F(1.5), F(2.5)}});
  ASSERT_TRUE(bb && db);
  const auto sb = run(**bb, closes(xs));
  const auto sd = run(**db, closes(xs));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto v = core.update(xs[i]);
    ASSERT_EQ(v.has_value(), sb[i].value.has_value()) << i;
    ASSERT_EQ(v.has_value(), sd[i].value.has_value()) << i;
    if (!v) continue;
    // The inner half-width uses k_inner = 1.5 against the core's deviation.
    const double w = v->sd * 1.5;
    EXPECT_TRUE(same(sb[i].value, v->upper));
    EXPECT_TRUE(same_outputs(sb[i].outputs,
                             {{"upper", v->upper}, {"middle", v->middle}, {"lower", v->lower}, {"stddev", v->sd}}));
    EXPECT_TRUE(same(sd[i].value, v->upper));
    EXPECT_TRUE(same_outputs(sd[i].outputs, {{"upper_outer", v->upper},
                                             {"upper_inner", w + v->middle},
                                             {"middle", v->middle},
                                             {"lower_inner", v->middle - w},
                                             {"lower_outer", v->lower}}))
        << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
