/*
 * Tests VarianceRatio, built from a period and a horizon q. The tests cover the order of its four
 * parameter checks, the warm-up equal to the period, and worked spreads that are stepped, flat,
 * alternating and irregular. A last test checks that refused bars, an infinite reference among
 * them, leave no trace.
 */
#include "indicators/pair/variance_ratio.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace variance_ratio_test {

using testing::after_warm_up;
using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::spread_pairs;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built vr(std::uint64_t n, std::uint64_t q) { return {"VarianceRatio", {U(n), U(q)}}; }

TEST(VarianceRatio, ChecksRunInOrder) {
  const Error q_text = Error::invalid_period("variance ratio needs q >= 2");
  const Error n_text = Error::invalid_period("variance ratio needs period >= q + 2");
  // The checks run in this order: q >= 2, q within kMax, period >= q + 2, then period within kMax.
  // Each case below fails only at its first broken check.
  testing::expect_refused({vr(0, 0), q_text});
  // An oversized period still reports the q message, because q is checked first.
  testing::expect_refused({vr(kMax + 1, 1), q_text});
  testing::expect_refused({vr(0, kMax + 1), Error::max_period()});
  testing::expect_refused({vr(3, 2), n_text});
  // kMax - 1 + 2 exceeds kMax, so the largest period cannot cover q = kMax - 1.
  testing::expect_refused({vr(kMax, kMax - 1), n_text});
  testing::expect_refused({vr(kMax + 1, 2), Error::max_period()});
  testing::expect_refused({vr(testing::kHuge, 2), Error::max_period()});
  testing::expect_warm_up({vr(4, 2), 4});
  // kMax - 2 is the largest q the largest period allows.
  testing::expect_warm_up({vr(kMax, kMax - 2), kMax});
}

TEST(VarianceRatio, WorkedSpreads) {
  // Equal steps: no one-bar variance, 1.
  testing::expect_pair_values({vr(8, 2), spread_pairs({0, 1, 2, 3, 4, 5, 6, 7, 8}), after_warm_up(8, {1.0, 1.0})});
  testing::expect_pair_values({vr(8, 2), spread_pairs(std::vector<double>(9, 5.0)), after_warm_up(8, {1.0, 1.0})});
  // Alternating reverts: well below 1. Period q + 2 has two q-windows.
  const std::vector<double> alternating{1, -1, 1, -1, 1, -1, 1, -1, 1};
  testing::expect_pair_values(
      {vr(8, 2), spread_pairs(alternating), after_warm_up(8, {0.041666666666666664, 0.041666666666666664})});
  testing::expect_pair_values({vr(8, 6), spread_pairs(alternating), after_warm_up(8, {0.125, 0.125})});
  const std::vector<double> digits{3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7};
  // Fourteen bars with a warm-up of 6 give nine values.
  testing::expect_pair_values({vr(6, 3), spread_pairs(digits),
                               after_warm_up(6, {0.3974358974358974, 0.1747638326585695, 0.07667934093789608,
                                                 0.2630098452883263, 0.11424100156494522, 0.1261770244821092,
                                                 0.5862354892205635, 0.8695090439276487, 0.7054507337526205})});
}

TEST(VarianceRatio, RefusedBarsLeaveNoTrace) {
  // Negative infinity is refused like positive infinity.
  testing::expect_refused_bars_leave_no_trace(vr(7, 3), testing::wavy_pairs(60),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, -kInf}});
}

}  // namespace
}  // namespace velmor::indicators
