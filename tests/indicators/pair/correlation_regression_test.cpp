#include "indicators/pair/correlation_regression.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace correlation_regression_test {

using testing::Built;
using testing::F;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairExample;
using testing::PairIn;
using testing::Refusal;
using testing::U;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;
constexpr double kMaxDouble = std::numeric_limits<double>::max();

Built pearson(std::uint64_t n) { return {"PearsonCorrelation", {U(n)}}; }
Built rolling_corr(std::uint64_t n) { return {"RollingCorrelation", {U(n)}}; }
Built rolling_cov(std::uint64_t n) { return {"RollingCovariance", {U(n)}}; }
Built beta(std::uint64_t n) { return {"Beta", {U(n)}}; }
Built pairwise_beta(std::uint64_t n) { return {"PairwiseBeta", {U(n)}}; }
Built alpha(std::uint64_t n, double rf) { return {"Alpha", {U(n), F(rf)}}; }
Built treynor(std::uint64_t n, double rf) { return {"TreynorRatio", {U(n), F(rf)}}; }
Built info_ratio(std::uint64_t n) { return {"InformationRatio", {U(n)}}; }

double clamp_r(double r) { return core::nan_min(1.0, core::nan_max(-1.0, r)); }

TEST(CorrelationRegression, ChecksRunInOrderWithEachTypesText) {
  struct Case {
    Built (*at)(std::uint64_t);
    const char* text;
    std::uint64_t warm_up_extra;
  };
  const Case cases[] = {
      {&pearson, "pearson correlation needs period >= 2", 0},
      {&rolling_corr, "rolling correlation needs period >= 2", 1},
      {&rolling_cov, "rolling covariance needs period >= 2", 1},
      {&beta, "beta needs period >= 2", 0},
      {&pairwise_beta, "pairwise beta needs period >= 2", 1},
      {[](std::uint64_t n) { return alpha(n, 0.0); }, "alpha needs period >= 2", 0},
      {[](std::uint64_t n) { return treynor(n, 0.0); }, "treynor ratio needs period >= 2", 0},
      {&info_ratio, "information ratio needs period >= 2", 0},
  };
  for (const Case& c : cases) {
    for (std::uint64_t n : {0U, 1U}) testing::expect_refused({c.at(n), Error::invalid_period(c.text)});
    testing::expect_refused({c.at(kMax + 1), Error::max_period()});
    testing::expect_warm_up({c.at(2), 2 + c.warm_up_extra});
    testing::expect_warm_up({c.at(kMax), kMax + c.warm_up_extra});
  }
}

// x = 2y + 3 on small integers: the window re-centres on its third pair,
// where the sums become exact (sx = sy = 0, sxx = 8, syy = 2, sxy = 4).
TEST(CorrelationRegression, LinearPairGivesItsSlopeAndIntercept) {
  const std::vector<PairIn> bars{{5.0, 1.0}, {7.0, 2.0}, {9.0, 3.0}};
  const double r = clamp_r((4.0 / 3.0 - (0.0 / 3.0) * (0.0 / 3.0)) / std::sqrt((2.0 / 3.0) * (8.0 / 3.0)));
  testing::expect_pair_values({beta(3), bars, {no, no, 2.0}});
  testing::expect_pair_values({alpha(3, 0.0), bars, {no, no, 3.0}});
  testing::expect_pair_values({alpha(3, 1.0), bars, {no, no, 7.0 - ((2.0 - 1.0) * 2.0 + 1.0)}});
  testing::expect_pair_values({treynor(3, 0.0), bars, {no, no, 3.5}});
  testing::expect_pair_values({treynor(3, 1.0), bars, {no, no, 3.0}});
  testing::expect_pair_values({pearson(3), bars, {no, no, r}});
  EXPECT_LE(r, 1.0);
}

// The first differences (1, 2) and (2, -1) are perfectly anti-correlated;
// with period 2 the first value comes on the third bar.
TEST(CorrelationRegression, DifferenceTypesWaitOneBarMore) {
  const std::vector<PairIn> bars{{10.0, 5.0}, {11.0, 7.0}, {13.0, 6.0}};
  testing::expect_pair_values({rolling_corr(2), bars, {no, no, -1.0}});
  testing::expect_pair_values({rolling_cov(2), bars, {no, no, -0.75}});
}

// Flat legs take the fallbacks, never NaN.
TEST(CorrelationRegression, FlatLegsGiveTheFallbacks) {
  // Reference held at 100; x = 1, 2, 4 (re-centred on 7/3).
  const std::vector<PairIn> flat_ref{{1.0, 100.0}, {2.0, 100.0}, {4.0, 100.0}};
  const double a = (1.0 + 2.0 + 4.0) / 3.0;
  const double mean_x = a + (((1.0 - a) + (2.0 - a)) + (4.0 - a)) / 3.0;
  testing::expect_pair_values({pearson(3), flat_ref, {no, no, 0.0}});
  testing::expect_pair_values({beta(3), flat_ref, {no, no, 0.0}});
  testing::expect_pair_values({alpha(3, 0.5), flat_ref, {no, no, mean_x - 0.5}});
  testing::expect_pair_values({treynor(3, 0.5), flat_ref, {no, no, 0.0}});
  // Close held while the reference moves: the covariance sums stay 0.
  const std::vector<PairIn> flat_x{{100.0, 1.0}, {100.0, 2.0}, {100.0, 4.0}, {100.0, 3.0}};
  for (const Built& b : {pearson(3), beta(3), treynor(3, 0.0)})
    testing::expect_pair_values({b, flat_x, {no, no, 0.0, 0.0}});
  // Identical pairs: both variances exactly 0.
  const std::vector<PairIn> same{{100.0, 50.0}, {100.0, 50.0}, {100.0, 50.0}};
  for (const Built& b : {pearson(3), rolling_corr(2), beta(3), info_ratio(3)})
    testing::expect_pair_values({b, same, {no, no, 0.0}});
  testing::expect_pair_values({alpha(3, 0.0), same, {no, no, 100.0}});
}

TEST(CorrelationRegression, EqualLegsStayWithinOneAndHaveNoInformation) {
  std::vector<PairIn> bars;
  for (const auto& p : testing::wavy_pairs(300)) bars.push_back({p.close, p.close});
  for (const Built& b : {pearson(7), rolling_corr(7)}) {
    auto a = testing::make(b);
    ASSERT_TRUE(a);
    for (const auto& v : testing::feed_pairs(**a, bars))
      if (v) {
        EXPECT_LE(*v, 1.0) << b.name;
      }
  }
  auto ir = testing::make(info_ratio(7));
  ASSERT_TRUE(ir);
  for (const auto& v : testing::feed_pairs(**ir, bars))
    if (v) {
      EXPECT_EQ(*v, 0.0);
    }
}

// Spreads 1 and 3: mean 2 over a sample deviation of sqrt(2).
TEST(CorrelationRegression, InformationRatioUsesTheSampleDeviation) {
  testing::expect_pair_values({info_ratio(2), {{4.0, 3.0}, {5.0, 2.0}}, {no, 2.0 / std::sqrt(2.0)}});
}

TEST(CorrelationRegression, PairwiseBetaRegressesLogReturns) {
  // Returns (ln 2, ln 4) then (ln 4, ln 2): a slope of -1 up to rounding.
  auto a = testing::make(pairwise_beta(2));
  ASSERT_TRUE(a);
  const auto got = testing::feed_pairs(**a, {{1.0, 1.0}, {2.0, 4.0}, {8.0, 8.0}});
  EXPECT_FALSE(got[0] || got[1]);
  ASSERT_TRUE(got[2]);
  EXPECT_NEAR(*got[2], -1.0, 1e-15);
}

// A missing reference, a non-finite price or (for the log-return type) a
// price at or below zero leaves every later value as if the bar had not come,
// stored previous pair included.
TEST(CorrelationRegression, RefusedBarsLeaveNoTrace) {
  const auto clean = testing::wavy_pairs(60);
  const std::vector<PairIn> refused{{100.0, no}, {kNan, 50.0}, {100.0, kInf}, {100.0, -kInf}};
  for (const Built& b : {pearson(5), rolling_corr(5), rolling_cov(5), beta(5), pairwise_beta(5), alpha(5, 0.01),
                         treynor(5, 0.01), info_ratio(5)})
    testing::expect_refused_bars_leave_no_trace(b, clean, refused);
  testing::expect_refused_bars_leave_no_trace(pairwise_beta(5), clean,
                                              {{0.0, 50.0}, {-1.0, 50.0}, {100.0, 0.0}, {100.0, -0.0}, {100.0, -3.0}});
}

// Bars the guards pass whatever the rest of their candle, and sums that
// overflow on the way: each value as the moments give it, bit for bit.
TEST(CorrelationRegression, ValuesThroughOddBars) {
  const core::Candle no_volume{0, 2.0, 2.0, 2.0, 2.0, -1.0};
  const std::vector<PairExample> cases{
      // A negative volume is no business of the pair guards.
      {beta(2), {{1.0, 1.0}, testing::pair_with_candle(no_volume, 3.0)}, {no, 0.5}},
      // The squared deviation of 1e200 overflows sum_dy2 on the fourth bar
      // until the re-centring on the sixth; the fifth reads the other sums
      // as they ran, not as a recount of the window gives them.
      {alpha(3, 0.0),
       testing::zip_pairs({0.94, 0.74, 0.42, 0.25, 0.01}, {1.0, 1.0, 1.0, 1e200, 1.0}),
       {no, no, 0.7, 0.47, 0.22666666666666668}},
      // The second pair overflows sum_dy2; once it is subtracted again the
      // sum is NaN, and the clamped variance of a NaN is 0.
      {beta(2), {{3.0, 1.0}, {5.0, -kMaxDouble}, {1.0, 1.0}}, {no, -0.0, 0.0}},
  };
  for (const auto& c : cases) testing::expect_pair_values(c);
}

// Zero and negative prices pass the finite guard.
TEST(CorrelationRegression, ZeroAndNegativePricesPassTheFiniteGuard) {
  testing::expect_pair_values({beta(2), {{0.0, -1.0}, {-2.0, 0.0}}, {no, -2.0}});
}

}  // namespace
}  // namespace velmor::indicators
