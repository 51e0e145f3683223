/*
 * Tests the Cointegration pair indicator, built by name with (period, adf_lags), which yields
 * hedge_ratio, spread and adf_stat outputs. The tests pin the order and text of constructor
 * refusals, a warm-up equal to the period, exact outputs on worked windows including singular ADF
 * systems, the hedge ratio as the main value, and that refused bars leave no trace.
 */
#include "indicators/pair/cointegration.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace cointegration_test {

using testing::Built;
using testing::kInf;
using testing::kMax;
using testing::kNan;
using testing::PairIn;
using testing::U;
using testing::zip_pairs;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

Built coint(std::uint64_t n, std::uint64_t k) { return {"Cointegration", {U(n), U(k)}}; }

std::vector<core::Output> outputs(double hedge, double spread, double adf) {
  return {{"hedge_ratio", hedge}, {"spread", spread}, {"adf_stat", adf}};
}

TEST(Cointegration, ChecksRunInOrder) {
  // The minimum is 2 * adf_lags + 4, so (5, 1) fails against 6 and (3, 0) fails against 4.
  const Error text = Error::invalid_period("cointegration needs period >= 2*adf_lags + 4");
  testing::expect_refused({coint(5, 1), text});
  testing::expect_refused({coint(3, 0), text});
  // 2 * adf_lags + 4 does not wrap round.
  testing::expect_refused({coint(kMax, testing::kHuge), text});
  testing::expect_refused({coint(kMax, testing::kHuge / 2), text});
  // With a valid lag count, a period above kMax reports max_period, not the lag text.
  testing::expect_refused({coint(kMax + 1, 1), Error::max_period()});
  // An ADF system above MAX_PERIOD elements.
  testing::expect_refused({coint(kMax, 4096), Error::max_period()});
  // At kMax, 4095 lags pass and 4096 are refused with max_period, which bounds the ADF system
  // size.
  testing::expect_warm_up({coint(kMax, 4095), kMax});
  // At the minimum period of 6 for one lag, the warm-up equals the period.
  testing::expect_warm_up({coint(6, 1), 6});
  // No lag count of 0 passes the parameter readers but one below EPS.
  auto none = testing::construct(coint(4, 0));
  ASSERT_TRUE(none);
  // Zero lags give a minimum period of 4, and the warm-up is again the period.
  EXPECT_EQ((*none)->warm_up(), 4U);
}

TEST(Cointegration, WorkedWindows) {
  const std::vector<double> ys{1, 3, 2, 5, 4, 6};
  std::vector<double> twice;
  for (double y : ys) twice.push_back(2.0 * y);
  // x = 2y: every residual is 0 and the ADF system singular.
  testing::expect_pair_outputs(coint(6, 1), zip_pairs(twice, ys), outputs(2.0, 0.0, 0.0));
  // A reference held at one value: x about its mean 3.5.
  testing::expect_pair_outputs(coint(6, 1), zip_pairs({1, 2, 4, 3, 6, 5}, std::vector<double>(6, 7.0)),
                               outputs(0.0, 1.5, -0.9393364366277241));
  // The minimum period: adf_lags + 3 observations, 2 degrees of freedom.
  testing::expect_pair_outputs(coint(6, 1), testing::worked_pairs(6),
                               outputs(1.846153846153846, 0.8076923076923084, -1.7447703675071176));
  // Two lags at period 8, the minimum 2 * 2 + 4.
  testing::expect_pair_outputs(coint(8, 2), testing::worked_pairs(8),
                               outputs(1.8614718614718615, -0.9913419913419919, -0.5782612232784504));
  // No lagged differences: the lagged level alone.
  auto none = testing::construct(coint(4, 0));
  ASSERT_TRUE(none);
  testing::expect_pair_outputs(**none, "Cointegration", testing::worked_pairs(4),
                               outputs(2.5142857142857142, 0.17142857142856904, -2.2221185475875007));
}

TEST(Cointegration, ReturnsTheHedgeRatioFromTheWarmUp) {
  // Because x = 2y exactly, the single value is the hedge ratio 2, first on the sixth pair, and it
  // stays 2 on the seventh.
  testing::expect_pair_values(
      {coint(6, 1), zip_pairs({2, 6, 4, 10, 8, 12, 14}, {1, 3, 2, 5, 4, 6, 7}), {no, no, no, no, no, 2.0, 2.0}});
  auto a = testing::make(coint(6, 1));
  ASSERT_TRUE(a);
  // Bars before warm-up carry no outputs, and from the sixth bar all three come, with hedge_ratio
  // first.
  const auto held = testing::feed_pairs_outputs(**a, testing::wavy_pairs(7));
  for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(held[i].empty());
  ASSERT_EQ(held[5].size(), 3U);
  EXPECT_EQ(held[5][0].first, "hedge_ratio");
}

// The refused bars are a missing reference, a NaN close and an infinite reference, at two lag
// settings.
TEST(Cointegration, RefusedBarsLeaveNoTrace) {
  for (const Built& b : {coint(8, 1), coint(12, 3)})
    testing::expect_refused_bars_leave_no_trace(b, testing::wavy_pairs(60), {{100.0, no}, {kNan, 50.0}, {1.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
