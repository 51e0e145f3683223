/*
 * Tests the types that read a derivatives snapshot: per-snapshot ratios and bases, funding APR,
 * liquidation outputs, open-interest weighting over the run, open-interest change, and a windowed
 * funding-rate mean. It also tests a leverage estimate that reads the candle and reference pair.
 * Most checks feed a list of snapshots and absent bars through expect_derivs to a fresh adapter
 * and compare bit for bit. An absent bar returns nothing. The funding-mean tests pin down on which
 * rates the window sum is recomputed from -0 rather than adjusted.
 */
#include "indicators/feed/derivatives_features.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/derivatives_fixture.hpp"

namespace velmor::indicators {
namespace derivatives_features_test {

using namespace testing;

TEST(DerivativesFeatures, SnapshotValues) {
  // Funding 0.0001, mark 101, index 100, futures 104, open interest 500, long size 30, short size
  // 20, taker buy 12, taker sell 4.
  const core::DerivativesTick t = tick(0.0001, 101.0, 100.0, 104.0, 500.0, 30.0, 20.0, 12.0, 4.0);
  struct Case {
    Built built;
    double want;
  };
  const Case cases[] = {
      {{"FundingRate", {}}, 0.0001},
      {{"FundingBasis", {}}, (101.0 - 100.0) / 100.0},
      {{"PerpetualPremiumIndex", {}}, (101.0 - 100.0) / 100.0},
      {{"TermStructureBasis", {}}, (104.0 - 100.0) / 100.0},
      {{"CalendarSpread", {}}, (104.0 - 101.0) / 101.0},
      {{"TakerBuySellRatio", {}}, 12.0 / 4.0},
      {{"LongShortRatio", {}}, 30.0 / 20.0},
      {{"OiToVolumeRatio", {}}, 500.0 / (4.0 + 12.0)},
      {{"FundingImpliedApr", {F(1095.0)}}, 0.0001 * 1095.0},
      {{"OIWeighted", {}}, (0.0 + 500.0 * 101.0) / 500.0},
  };
  for (const auto& c : cases) {
    // The same snapshot comes twice around an absent bar, and the second value must equal the
    // first.
    expect_derivs(c.built, {tick_bar(t), std::nullopt, tick_bar(t)}, {c.want, std::nullopt, c.want});
    auto a = make(c.built);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), 1u) << c.built.name;
  }
}

TEST(DerivativesFeatures, ZeroDenominatorsGiveZero) {
  // Buy volume but no sell volume, long size but no short size, no volume.
  const core::DerivativesTick t = tick(0.0, 100.0, 100.0, 100.0, 50.0, 7.0, 0.0, 3.0, 0.0);
  const core::DerivativesTick idle = tick(0.0, 100.0, 100.0, 100.0, 50.0, 0.0, 0.0, 0.0, 0.0);
  // Zero taker sell volume and zero short size give 0 instead of a division by zero.
  expect_derivs({"TakerBuySellRatio", {}}, {tick_bar(t)}, {0.0});
  expect_derivs({"LongShortRatio", {}}, {tick_bar(t)}, {0.0});
  // The idle snapshot has no taker volume at all, so the ratio is 0.
  expect_derivs({"OiToVolumeRatio", {}}, {tick_bar(t), tick_bar(idle)},
                {50.0 / 3.0, 0.0});
}

TEST(DerivativesFeatures, ConstructorChecks) {
  const auto bad = core::IndicatorError::invalid_parameter("intervals_per_year must be finite and positive");
  // Zero, negative and non-finite intervals are all refused with the same error.
  for (double k : {0.0, -1.0, kNan, kInf, -kInf})
    expect_refused({{"FundingImpliedApr", {F(k)}}, bad});
  // The smallest positive subnormal is accepted, and the APR is the funding rate times it.
  expect_derivs({"FundingImpliedApr", {F(5e-324)}},
                {tick_bar(tick(2.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0))}, {2.0 * 5e-324});
  expect_refused({{"FundingRateMean", {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"FundingRateMean", {U(kMax + 1)}}, core::IndicatorError::max_period()});
  auto a = make({"FundingRateMean", {U(kMax)}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), kMax);
}

TEST(DerivativesFeatures, LiquidationOutputs) {
  auto a = make({"LiquidationFeatures", {}});
  ASSERT_TRUE(a);
  auto liq = [](double l, double s) {
    auto t = tick(0.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    t.long_liquidation = l;
    t.short_liquidation = s;
    return t;
  };
  // Before any snapshot there is no value and no output list.
  EXPECT_TRUE(same(step(**a, std::nullopt), std::nullopt));
  EXPECT_TRUE((*a)->outputs().empty());
  // The main value is the long liquidation. The imbalance is net over total: (3 - 1) / (3 + 1).
  EXPECT_TRUE(same(step(**a, liq(3.0, 1.0)), 3.0));
  expect_outputs(**a, {{"long", 3.0}, {"short", 1.0}, {"net", 2.0}, {"total", 4.0}, {"imbalance", 2.0 / 4.0}});
  // A bar without a snapshot keeps the last list.
  EXPECT_FALSE(step(**a, std::nullopt));
  expect_outputs(**a, {{"long", 3.0}, {"short", 1.0}, {"net", 2.0}, {"total", 4.0}, {"imbalance", 2.0 / 4.0}});
  EXPECT_TRUE(same(step(**a, liq(0.0, 0.0)), 0.0));
  // With no liquidations the imbalance is 0, not 0/0.
  expect_outputs(**a, {{"long", 0.0}, {"short", 0.0}, {"net", 0.0}, {"total", 0.0}, {"imbalance", 0.0}});
}

TEST(DerivativesFeatures, OIWeightedRunsOverTheWholeRun) {
  auto oi = [](double open_interest, double mark) { return tick(0.0, mark, 1.0, 1.0, open_interest, 0.0, 0.0, 0.0, 0.0); };
  // No open interest yet: the current mark price.
  expect_derivs({"OIWeighted", {}},
                {tick_bar(oi(0.0, 10.0)), tick_bar(oi(0.0, 11.0)), std::nullopt, tick_bar(oi(2.0, 12.0)),
                 tick_bar(oi(6.0, 20.0))},
                {10.0, 11.0, std::nullopt, (0.0 + 2.0 * 12.0) / 2.0, ((0.0 + 2.0 * 12.0) + 6.0 * 20.0) / (2.0 + 6.0)});
}

TEST(DerivativesFeatures, OpenInterestDeltaPrimesOnTheFirstSnapshot) {
  auto oi = [](double v) { return tick_bar(tick(0.0, 1.0, 1.0, 1.0, v, 0.0, 0.0, 0.0, 0.0)); };
  auto a = make({"OpenInterestDelta", {}});
  ASSERT_TRUE(a);
  // The first snapshot only primes the stored level. The absent bar before the second snapshot
  // keeps it, so the second gives 12.5 - 10.
  EXPECT_EQ((*a)->warm_up(), 2u);
  expect_derivs({"OpenInterestDelta", {}},
                {std::nullopt, oi(10.0), std::nullopt, oi(12.5), oi(7.0)},
                {std::nullopt, std::nullopt, std::nullopt, 12.5 - 10.0, 7.0 - 12.5});
}

TEST(DerivativesFeatures, FundingRateMeanResumsBeforeEviction) {
  auto fr = [](double x) { return tick_bar(tick(x, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0)); };
  // Window 3: the third rate re-sums 0.1, 0.2, 0.3 from -0; the fourth adds
  // 0.4 and then takes 0.1 off the running sum; the sixth re-sums all four
  // held rates, the one leaving included, before taking it off.
  const double s3 = ((-0.0 + 0.1) + 0.2) + 0.3;
  // Absent bars do not count toward the schedule: in window 3 the re-sums fall on the third and
  // sixth rates received.
  const double s4 = (s3 + 0.4) - 0.1;
  const double s5 = (s4 + 0.7) - 0.2;
  const double s6 = ((((-0.0 + 0.3) + 0.4) + 0.7) + 0.9) - 0.3;
  expect_derivs({"FundingRateMean", {U(3)}},
                {fr(0.1), fr(0.2), std::nullopt, fr(0.3), fr(0.4), std::nullopt, fr(0.7), fr(0.9)},
                {std::nullopt, std::nullopt, std::nullopt, s3 / 3.0, s4 / 3.0, std::nullopt, s5 / 3.0, s6 / 3.0});
  // Window 1 re-sums on every rate: the mean is the rate itself.
  expect_derivs({"FundingRateMean", {U(1)}}, {fr(-0.5), fr(0.25)}, {-0.5, 0.25});
}

TEST(DerivativesFeatures, FundingRateMeanRecoversFromAnOverflowingRate) {
  auto fr = [](double x) { return tick_bar(tick(x, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0)); };
  const Values got = run_derivs({"FundingRateMean", {U(4)}},
                                {fr(1.0), fr(1e308), fr(1e308), fr(1.0), fr(2.0), fr(3.0), fr(4.0), fr(5.0), fr(6.0)});
  ASSERT_EQ(got.size(), 9u);
  // The fourth rate completes a window of four that holds two 1e308 rates, and their sum overflows
  // to infinity.
  EXPECT_TRUE(std::isinf(*got[3]));
  // Once the huge rates have left, the next scheduled re-sum makes the mean
  // exact again.
  EXPECT_TRUE(std::isfinite(*got[6]));
  // The eighth rate re-sums the five held rates, 1 through 5, from -0 and then takes off the
  // leaving 1. The ninth is a plain running step: add 6, take off 2.
  const double s8 = (((((-0.0 + 1.0) + 2.0) + 3.0) + 4.0) + 5.0) - 1.0;
  EXPECT_TRUE(same(got[7], s8 / 4.0));
  EXPECT_TRUE(same(got[8], ((s8 + 6.0) - 2.0) / 4.0));
}

TEST(DerivativesFeatures, EstimatedLeverageReadsThePairNotTheSnapshot) {
  auto a = make({"EstimatedLeverageRatio", {}});
  ASSERT_TRUE(a);
  const core::Candle good{0, 10.0, 12.0, 9.0, 11.0, 5.0};
  // High below low: a pair type looks only at the two closes.
  const core::Candle crossed{0, 10.0, 9.0, 11.0, 10.0, 1.0};
  core::Candle no_close = good;
  no_close.close = kInf;
  const auto snap = tick(0.1, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
  // The reference is the first BarContext field. The snapshot's numbers play no part in the
  // result, which depends on the candle's close and the reference.
  auto at = [&](const core::Candle& c, std::optional<double> ref) {
    core::BarContext ctx{ref, snap, c, {}, nullptr, nullptr};
    return (*a)->update(ctx);
  };
  EXPECT_FALSE(at(good, std::nullopt));
  EXPECT_FALSE(at(good, kNan));
  EXPECT_FALSE(at(no_close, 4.0));
  EXPECT_FALSE(at(good, -kInf));
  // Value is close over reference: 10 / 4 for the crossed candle, whose high and low are not
  // checked.
  EXPECT_TRUE(same(at(crossed, 4.0), 2.5));
  EXPECT_TRUE(same(at(good, 4.0), 11.0 / 4.0));
  // A zero or negative reference gives 0. A missing, NaN or negative-infinite reference, or an
  // infinite close, gives nothing.
  EXPECT_TRUE(same(at(good, 0.0), 0.0));
  EXPECT_TRUE(same(at(good, -2.0), 0.0));
}

}  // namespace
}  // namespace velmor::indicators
