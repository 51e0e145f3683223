/*
 * Tests SpearmanCorrelation and KendallTau side by side with the same period. The tests cover the
 * period checks and a warm-up equal to the period, and windows that are monotone or flat. They
 * also check average ranks for ties, including signed zeros, and Kendall at period 2. Finally,
 * they check that each type's running state matches a fresh adapter fed only the window it holds.
 */
#include "indicators/pair/rank_correlations.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace rank_correlations_test {

using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built spearman(std::uint64_t n) { return {"SpearmanCorrelation", {U(n)}}; }
Built kendall(std::uint64_t n) { return {"KendallTau", {U(n)}}; }

// Indexes by xs, so ys must be at least as long.
std::vector<PairIn> pairs(const std::vector<double>& xs, const std::vector<double>& ys) {
  std::vector<PairIn> out;
  for (std::size_t i = 0; i < xs.size(); ++i) out.push_back({xs[i], ys[i]});
  return out;
}

TEST(RankCorrelations, ChecksAndWarmUp) {
  // Periods 0 and 1 are both refused, each type with its own message.
  for (std::uint64_t n : {0U, 1U}) {
    testing::expect_refused({spearman(n), Error::invalid_period("spearman correlation needs period >= 2")});
    testing::expect_refused({kendall(n), Error::invalid_period("Kendall tau needs period >= 2")});
  }
  for (const Built& b : {spearman(kMax + 1), kendall(kMax + 1)}) testing::expect_refused({b, Error::max_period()});
  for (std::uint64_t n : {2ULL, 9ULL, static_cast<unsigned long long>(kMax)}) {
    // The warm-up equals the period for the smallest, a middle and the largest allowed period.
    testing::expect_warm_up({spearman(n), n});
    testing::expect_warm_up({kendall(n), n});
  }
}

TEST(RankCorrelations, MonotoneAndFlatWindows) {
  const std::vector<double> up{1.0, 2.0, 3.0, 5.0, 8.0};
  const std::vector<double> down{9.0, 7.0, 4.0, 2.0, -1.0};
  const std::vector<double> flat{3.0, 3.0, 3.0, 3.0, 3.0};
  for (const Built& b : {spearman(4), kendall(4)}) {
    testing::expect_pair_values({b, pairs(up, up), {no, no, no, 1.0, 1.0}});
    testing::expect_pair_values({b, pairs(up, down), {no, no, no, -1.0, -1.0}});
    // A flat leg in either position has no rank spread, and both types return 0 rather than
    // dividing by zero.
    testing::expect_pair_values({b, pairs(up, flat), {no, no, no, 0.0, 0.0}});
    testing::expect_pair_values({b, pairs(flat, down), {no, no, no, 0.0, 0.0}});
  }
}

// x = (1, 2, 2, 3) ranks as (1, 2.5, 2.5, 4) against y ranks (1, 2, 3, 4);
// tau-b counts 5 concordant pairs and one x tie among 6.
TEST(RankCorrelations, TiesTakeTheAverageRank) {
  const auto bars = pairs({1.0, 2.0, 2.0, 3.0}, {1.0, 2.0, 3.0, 4.0});
  // x ranks square-sum to 1 + 6.25 + 6.25 + 16 = 29.5 with mean rank 2.5, giving variance 1.125. y
  // gives 30 / 4 - 6.25 = 1.25.
  const double vx = 29.5 / 4.0 - 2.5 * 2.5;
  const double vy = 30.0 / 4.0 - 2.5 * 2.5;
  // The cross products 1 + 5 + 7.5 + 16 also sum to 29.5, so the covariance equals vx: rho = 1.125
  // / sqrt(1.125 * 1.25).
  const double rho = (29.5 / 4.0 - 2.5 * 2.5) / std::sqrt(vx * vy);
  testing::expect_pair_values({spearman(4), bars, {no, no, no, rho}});
  // Tau-b: 5 concordant minus 0 discordant, over sqrt((6 - 1 x tie) * (6 - 0 y ties)).
  testing::expect_pair_values({kendall(4), bars, {no, no, no, 5.0 / std::sqrt(6.0 * 5.0)}});
  // -0 and +0 are one tie group: the same values as with two +0.
  for (const Built& b : {spearman(4), kendall(4)}) {
    auto plain = testing::make(b);
    ASSERT_TRUE(plain);
    // The values with +0 only, the baseline for the run with a mixed -0.
    const auto want = testing::feed_pairs(**plain, pairs({1.0, 0.0, 0.0, 3.0}, {0.0, 2.0, 3.0, 0.0}));
    testing::expect_pair_values({b, pairs({1.0, -0.0, 0.0, 3.0}, {-0.0, 2.0, 3.0, 0.0}), want});
  }
}

TEST(RankCorrelations, KendallPeriodTwoIsTheSignAgreement) {
  // Bars 1-2 rise together, giving 1. Bars 2-3 have x falling while y rises, giving -1. Bars 3-4
  // are flat in both legs, giving 0.
  testing::expect_pair_values({kendall(2), pairs({1.0, 2.0, 1.0, 1.0}, {5.0, 6.0, 7.0, 7.0}), {no, 1.0, -1.0, 0.0}});
}

// The incremental counts always equal a fresh count over the window held,
// ties included (prices rounded to whole units repeat often).
TEST(RankCorrelations, IncrementalCountsMatchAFreshWindow) {
  std::vector<PairIn> bars;
  // Rounding to whole units makes repeated values, so ties keep entering and leaving the window.
  for (const auto& p : testing::wavy_pairs(200)) bars.push_back({std::round(p.close), std::round(*p.reference)});
  for (std::uint64_t n : {2U, 5U, 13U}) {
    for (const Built& b : {spearman(n), kendall(n)}) {
      auto a = testing::make(b);
      ASSERT_TRUE(a);
      const auto got = testing::feed_pairs(**a, bars);
      // Starts at the first full window and checks every seventh bar after it.
      for (std::size_t i = n - 1; i < bars.size(); i += 7) {
        auto fresh = testing::make(b);
        ASSERT_TRUE(fresh);
        // The last n bars ending at bar i, fed to a fresh adapter whose last value must match bit
        // for bit.
        const std::vector<PairIn> window(bars.begin() + static_cast<std::ptrdiff_t>(i + 1 - n),
                                         bars.begin() + static_cast<std::ptrdiff_t>(i + 1));
        EXPECT_TRUE(testing::same(got[i], testing::feed_pairs(**fresh, window).back())) << b.name << " " << n << " at " << i;
      }
    }
  }
}

TEST(RankCorrelations, RefusedBarsLeaveNoTrace) {
  // A missing reference, a NaN close and an infinite reference are each refused.
  const std::vector<PairIn> refused{{100.0, no}, {kNan, 50.0}, {100.0, kInf}};
  for (const Built& b : {spearman(6), kendall(6)})
    testing::expect_refused_bars_leave_no_trace(b, testing::wavy_pairs(50), refused);
}

}  // namespace
}  // namespace velmor::indicators
