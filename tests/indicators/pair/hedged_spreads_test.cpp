#include "indicators/pair/hedged_spreads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace hedged_spreads_test {

using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built neutral(std::uint64_t n) { return {"BetaNeutralSpread", {U(n)}}; }
Built zscore(std::uint64_t b, std::uint64_t z) { return {"PairSpreadZScore", {U(b), U(z)}}; }
Built ssd(std::uint64_t n) { return {"DistanceSsd", {U(n)}}; }

TEST(HedgedSpreads, ChecksRunInOrder) {
  for (std::uint64_t n : {0U, 1U}) {
    testing::expect_refused({neutral(n), Error::invalid_period("beta-neutral spread needs period >= 2")});
    testing::expect_refused({ssd(n), Error::invalid_period("distance SSD needs period >= 2")});
    testing::expect_refused({zscore(n, 0), Error::invalid_period("pair spread z-score needs beta_period >= 2")});
    testing::expect_refused({zscore(2, n), Error::invalid_period("pair spread z-score needs z_period >= 2")});
  }
  for (const Built& b : {neutral(kMax + 1), ssd(kMax + 1), zscore(kMax + 1, 1), zscore(2, kMax + 1)})
    testing::expect_refused({b, Error::max_period()});
  testing::expect_warm_up({neutral(kMax), kMax});
  testing::expect_warm_up({ssd(kMax), kMax});
  testing::expect_warm_up({zscore(2, 2), 3});
  testing::expect_warm_up({zscore(kMax, kMax), 2 * kMax - 1});
}

TEST(HedgedSpreads, BetaNeutralSpreadIsTheRegressionResidual) {
  // x = 2y + 3: the window re-centres on its third pair, where beta = 2 and
  // the intercept 3 are exact.
  testing::expect_pair_values({neutral(3), {{5.0, 1.0}, {7.0, 2.0}, {9.0, 3.0}}, {no, no, 0.0}});
  // A flat reference: x about its mean.
  const double a = (1.0 + 2.0 + 4.0) / 3.0;
  const double mean_x = a + (((1.0 - a) + (2.0 - a)) + (4.0 - a)) / 3.0;
  testing::expect_pair_values(
      {neutral(3), {{1.0, 100.0}, {2.0, 100.0}, {4.0, 100.0}}, {no, no, 4.0 - (100.0 * 0.0 + mean_x)}});
}

TEST(HedgedSpreads, PairSpreadZScoreWithTwoSpreads) {
  // First spread on the second bar, first z-score on the third: two spreads
  // in a window of two sit one deviation either side of their mean.
  auto a = testing::make(zscore(2, 2));
  ASSERT_TRUE(a);
  const auto got = testing::feed_pairs(**a, {{100.0, 50.0}, {103.0, 51.0}, {101.0, 53.0}, {108.0, 52.0}});
  EXPECT_FALSE(got[0] || got[1]);
  ASSERT_TRUE(got[2] && got[3]);
  EXPECT_NEAR(std::fabs(*got[2]), 1.0, 1e-9);
  EXPECT_NEAR(std::fabs(*got[3]), 1.0, 1e-9);
  // x = y: beta is exactly 1 (the covariance sums are the variance sums),
  // every spread is 0 and the flat spread window gives 0.
  testing::expect_pair_values(
      {zscore(2, 2), {{100.0, 100.0}, {103.0, 103.0}, {101.0, 101.0}, {0.5, 0.5}}, {no, no, 0.0, 0.0}});
}

TEST(HedgedSpreads, DistanceSsdRebasesToTheOldestBar) {
  testing::expect_pair_values({ssd(3), {{1.0, 1.0}, {2.0, 1.0}, {4.0, 1.0}}, {no, no, 10.0}});
  // Same proportions: 0.
  testing::expect_pair_values({ssd(3), {{100.0, 50.0}, {110.0, 55.0}, {121.0, 60.5}}, {no, no, 0.0}});
  // A zero base on either leg gives 0, until it leaves the window.
  testing::expect_pair_values({ssd(2), {{0.0, 5.0}, {3.0, 1.0}, {6.0, 3.0}}, {no, 0.0, (6.0 / 3.0 - 3.0 / 1.0) * (6.0 / 3.0 - 3.0 / 1.0)}});
  testing::expect_pair_values({ssd(2), {{4.0, 0.0}, {3.0, 1.0}}, {no, 0.0}});
}

TEST(HedgedSpreads, RefusedBarsLeaveNoTrace) {
  const auto clean = testing::wavy_pairs(60);
  const std::vector<PairIn> refused{{100.0, no}, {kNan, 50.0}, {100.0, kInf}};
  for (const Built& b : {neutral(5), zscore(3, 4), ssd(5)}) testing::expect_refused_bars_leave_no_trace(b, clean, refused);
  // A zero or negative price changes neither of the z-score's cores.
  testing::expect_refused_bars_leave_no_trace(zscore(3, 4), clean,
                                              {{0.0, 50.0}, {-1.0, 50.0}, {100.0, 0.0}, {100.0, -2.0}});
}

}  // namespace
}  // namespace velmor::indicators
