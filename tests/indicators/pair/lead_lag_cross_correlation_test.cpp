/*
 * Tests LeadLagCrossCorrelation, built from a window and a max_lag. The tests cover refusal order
 * and warm-up, and worked series whose reference is the close shifted by a known number of bars,
 * or is unrelated, or is flat. They also cover which lag wins when two correlations tie in
 * magnitude, and that the single held output equals the returned value. A last test checks that
 * refused bars leave no trace.
 */
#include "indicators/pair/lead_lag_cross_correlation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace lead_lag_cross_correlation_test {

using testing::after_warm_up;
using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using testing::Values;
using testing::zip_pairs;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built lead_lag(std::uint64_t w, std::uint64_t lag) {
  return {"LeadLagCrossCorrelation", {U(w), U(lag)}};
}

// Sixteen closes shared by the worked series. With a warm-up of 12 they yield five values.
const std::vector<double> kCloses{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

TEST(LeadLagCrossCorrelation, ChecksRunInOrder) {
  // The window check runs before the max_lag check, so a lag of 0 goes unreported here.
  testing::expect_refused({lead_lag(1, 0), Error::invalid_period("lead-lag cross-correlation needs window >= 2")});
  testing::expect_refused({lead_lag(kMax + 1, 0), Error::max_period()});
  testing::expect_refused({lead_lag(2, 0), Error::invalid_period("lead-lag cross-correlation needs max_lag >= 1")});
  testing::expect_refused({lead_lag(2, kMax + 1), Error::max_period()});
  // Both warm-up cases fit window + 2 * max_lag: 6 + 2 * 3 = 12, and kMax + 2 * kMax.
  testing::expect_warm_up({lead_lag(6, 3), 12});
  testing::expect_warm_up({lead_lag(kMax, kMax), 3 * kMax});
}

TEST(LeadLagCrossCorrelation, WorkedSeries) {
  // y at bar t is x at bar t - 3: found on the close-leading side.
  std::vector<double> shifted{0, 0, 0};
  // Three zeros, then the first thirteen closes. That gives 16 bars, each reference equal to the
  // close three bars earlier, so all five values are exactly 1.
  shifted.insert(shifted.end(), kCloses.begin(), kCloses.end() - 3);
  testing::expect_pair_values({lead_lag(6, 3), zip_pairs(kCloses, shifted), after_warm_up(12, Values(5, 1.0))});
  const std::vector<double> other{2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5, 9, 0, 4, 5};
  testing::expect_pair_values({lead_lag(6, 3), zip_pairs(kCloses, other),
                               after_warm_up(12, {-0.34850187396931515, -0.8885233166386386, -0.7211102550927978,
                                                  -0.6094428195103024, -0.4529108136578383})});
  // A flat reference: every correlation 0.
  testing::expect_pair_values(
      {lead_lag(6, 3), zip_pairs(kCloses, std::vector<double>(16, 50.0)), after_warm_up(12, Values(5, 0.0))});
}

TEST(LeadLagCrossCorrelation, EqualMagnitudesKeepTheFirstExamined) {
  // Window 2, lag 1: the close segment rises; the unshifted reference is
  // flat, the leading one rises (+1) and the lagging one falls (-1).
  testing::expect_pair_values({lead_lag(2, 1), zip_pairs({0, 0, 1, 0}, {0, 1, 1, 0}), {no, no, no, 1.0}});
  // This reference is 2 minus the first one, which flips the sign of every correlation. The same
  // side is still kept and now gives -1, so the first one examined wins whatever its sign.
  testing::expect_pair_values({lead_lag(2, 1), zip_pairs({0, 0, 1, 0}, {2, 1, 1, 2}), {no, no, no, -1.0}});
}

TEST(LeadLagCrossCorrelation, TheOutputIsTheValue) {
  auto a = testing::make(lead_lag(6, 3));
  ASSERT_TRUE(a);
  const auto pairs = testing::wavy_pairs(30);
  for (const PairIn& p : pairs) {
    // Pairs go in one at a time so the held outputs can be read after each bar.
    const auto v = testing::feed_pairs(**a, {p})[0];
    const auto held = (*a)->outputs();
    if (!v) {
      // Bars without a value hold no output at all.
      EXPECT_TRUE(held.empty());
      continue;
    }
    ASSERT_EQ(held.size(), 1U);
    EXPECT_EQ(held[0].first, "correlation");
    EXPECT_EQ(held[0].second, *v);
  }
}

TEST(LeadLagCrossCorrelation, RefusedBarsLeaveNoTrace) {
  testing::expect_refused_bars_leave_no_trace(lead_lag(5, 2), testing::wavy_pairs(60),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
