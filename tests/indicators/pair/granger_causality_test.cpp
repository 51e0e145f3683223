/*
 * Tests the GrangerCausality pair indicator, built with (period, lag). It checks which error each
 * bad parameter set reports first, warm-up equal to the period, exact values on the shared worked
 * pairs including a +infinity from an exact unrestricted fit, zero for degenerate windows,
 * non-negative values on long wavy input, and refused bars leaving no trace.
 */
#include "indicators/pair/granger_causality.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace granger_causality_test {

using testing::after_warm_up;
using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using testing::Values;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built granger(std::uint64_t n, std::uint64_t lag) {
  return {"GrangerCausality", {U(n), U(lag)}};
}

TEST(GrangerCausality, ChecksRunInOrder) {
  const Error lag_text = Error::invalid_period("granger causality needs lag >= 1");
  // The period must be at least 3 * lag + 2, so (4, 1) fails against 5.
  const Error n_text = Error::invalid_period("granger causality needs period >= 3*lag + 2");
  // lag first, whatever the period.
  testing::expect_refused({granger(0, 0), lag_text});
  // A zero lag is reported even when the period is far above kMax.
  testing::expect_refused({granger(testing::kHuge, 0), lag_text});
  // A lag above kMax reports max_period before the period of 0 is looked at.
  testing::expect_refused({granger(0, kMax + 1), Error::max_period()});
  testing::expect_refused({granger(4, 1), n_text});
  // lag = kMax needs a period far above kMax, so it is refused with the period text.
  testing::expect_refused({granger(kMax, kMax), n_text});
  testing::expect_refused({granger(kMax + 1, 1), Error::max_period()});
  testing::expect_warm_up({granger(5, 1), 5});
  // A large lag that still passes at kMax; the warm-up stays the period.
  testing::expect_warm_up({granger(kMax, 5'592'404), kMax});
}

// Period 5 with lag 1 gives eight values after warm-up on the worked pairs.
TEST(GrangerCausality, WorkedWindows) {
  // Period 3 lag + 2: one residual degree of freedom. On the eighth pair the
  // unrestricted fit is exact while the restricted one is not: +infinity.
  testing::expect_pair_values(
      {granger(5, 1), testing::worked_pairs(),
       after_warm_up(5, {0.14577259475218404, 0.06400000000000101, 4.287499999999994, kInf, 0.7725714285714325,
                         0.27477505049886686, 0.7314285714285711, 1.923076923076936})});
  testing::expect_pair_values({granger(10, 2), testing::worked_pairs(),
                               after_warm_up(10, {3.141564476968576, 4.478876099239727, 0.7056289129635732})});
}

TEST(GrangerCausality, DegenerateWindowsGiveZero) {
  // A close held at 1: its lag column repeats the intercept, the second
  // pivot is exactly 0.
  std::vector<PairIn> flat;
  for (const PairIn& p : testing::worked_pairs()) flat.push_back({1.0, p.reference});
  // Every value after warm-up is 0.0, not NaN or infinity.
  testing::expect_pair_values({granger(5, 1), flat, after_warm_up(5, Values(8, 0.0))});
}

TEST(GrangerCausality, NeverNegative) {
  auto a = testing::make(granger(14, 2));
  ASSERT_TRUE(a);
  // Across 200 wavy pairs at (14, 2), every value produced is at least 0.
  for (const auto& v : testing::feed_pairs(**a, testing::wavy_pairs(200))) {
    if (v) {
      EXPECT_GE(*v, 0.0);
    }
  }
}

// The refused bars are a missing reference, a NaN close and an infinite reference.
TEST(GrangerCausality, RefusedBarsLeaveNoTrace) {
  testing::expect_refused_bars_leave_no_trace(granger(9, 2), testing::wavy_pairs(60),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
