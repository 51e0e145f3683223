/*
 * Tests the KalmanHedgeRatio pair indicator, built from a delta and an observation variance. Each
 * case makes a fresh adapter through the pair fixture. The tests cover the order of the parameter
 * checks and the warm-up, the filter's returned value and its three named outputs on the shared
 * worked pairs, and that refused bars leave later values as if they never came.
 */
#include "indicators/pair/kalman_hedge_ratio.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/pair/pair_fixture.hpp"

namespace velmor::indicators {
namespace kalman_hedge_ratio_test {

using testing::Built;
using testing::F;
using testing::kInf;
using testing::kNan;
using testing::PairIn;
using Error = core::IndicatorError;

constexpr std::nullopt_t no = std::nullopt;

// Delta comes first, then observation variance. Both are passed as float parameters.
Built kalman(double delta, double var) { return {"KalmanHedgeRatio", {F(delta), F(var)}}; }

// The order the adapter holds its outputs in. expect_pair_outputs compares both the names and the
// values bit for bit.
std::vector<core::Output> outputs(double hedge, double intercept, double spread) {
  return {{"hedge_ratio", hedge}, {"intercept", intercept}, {"spread", spread}};
}

TEST(KalmanHedgeRatio, ChecksRunInOrder) {
  const Error delta = Error::invalid_parameter("kalman hedge ratio needs delta in (0, 1)");
  const Error var = Error::invalid_parameter("kalman hedge ratio needs observation_var > 0");
  // Delta must lie strictly inside (0, 1), so both zeros and both ends are refused. The variance 0
  // here is also invalid, but the delta error is reported, so delta is checked first.
  for (double d : {0.0, -0.0, 1.0, -0.1, 1.5}) testing::expect_refused({kalman(d, 0.0), delta});
  for (double v : {0.0, -0.0, -1.0}) testing::expect_refused({kalman(0.5, v), var});
  testing::expect_warm_up({kalman(0.5, 1.0), 1});
  // The smallest subnormal is still above 0, so it passes both checks, and the warm-up stays at 1
  // bar.
  testing::expect_warm_up({kalman(5e-324, 5e-324), 1});
}

TEST(KalmanHedgeRatio, WorkedFilter) {
  // The first bar leaves the state at 0 and reports the close as spread;
  // delta 0.5 adds a process variance of 1 from the second bar on.
  testing::expect_pair_values(
      {kalman(0.5, 1.0), testing::worked_pairs(4), {0.0, 1.894736842105263, 1.939538583929992, 2.091977624615942}});
  // After only the first pair {10, 5}, hedge ratio and intercept are 0 and the spread is the close
  // 10 itself.
  testing::expect_pair_outputs(kalman(0.5, 1.0), {testing::worked_pairs(1)[0]}, outputs(0.0, 0.0, 10.0));
  testing::expect_pair_outputs(kalman(0.5, 1.0), testing::worked_pairs(4),
                               outputs(2.091977624615942, 0.3353061517208059, 1.0986475735879075));
  testing::expect_pair_outputs(kalman(0.0001, 0.001), testing::worked_pairs(4),
                               outputs(2.0614328473523704, 0.33604465896814556, 1.7025520623001995));
}

TEST(KalmanHedgeRatio, RefusedBarsDoNotAdvanceTheFilter) {
  // A refused first bar must not count as the first update.
  testing::expect_refused_bars_leave_no_trace(kalman(0.01, 0.5), testing::wavy_pairs(40),
                                              {{100.0, no}, {kNan, 50.0}, {100.0, kInf}});
}

}  // namespace
}  // namespace velmor::indicators
