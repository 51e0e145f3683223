#include "indicators/close/empirical_mode_decomposition.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/close/ehlers_filters.hpp"

namespace velmor::indicators {
namespace empirical_mode_decomposition_test {

using namespace testing;
using core::IndicatorError;

TEST(EmpiricalModeDecomposition, WarmUpAndChecks) {
  const std::vector<WarmUpCase> cases = {
      {{"EmpiricalModeDecomposition", {U(10), F(0.5)}}, 50},
      {{"EmpiricalModeDecomposition", {U(25), F(0.5)}}, 50},
      {{"EmpiricalModeDecomposition", {U(40), F(1.0)}}, 80},
      {{"EmpiricalModeDecomposition", {U(kMax), F(1.0)}}, 2 * kMax},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
  const IndicatorError fraction = IndicatorError::invalid_period("fraction must be in (0, 1]");
  const std::vector<Refusal> refusals = {
      {{"EmpiricalModeDecomposition", {U(0), F(kNan)}}, IndicatorError::period_zero()},
      {{"EmpiricalModeDecomposition", {U(kMax + 1), F(kNan)}},
       IndicatorError::max_period()},
      {{"EmpiricalModeDecomposition", {U(10), F(0.0)}}, fraction},
      {{"EmpiricalModeDecomposition", {U(10), F(-0.5)}}, fraction},
      {{"EmpiricalModeDecomposition", {U(10), F(1.0000000000000002)}}, fraction},
      {{"EmpiricalModeDecomposition", {U(10), F(kNan)}}, fraction},
      {{"EmpiricalModeDecomposition", {U(10), F(kInf)}}, fraction},
  };
  for (const auto& r : refusals) expect_refused(r);
}

// The value is the mean of the last 2n values of a bandpass of bandwidth
// 0.1 (the bandpass filter's own coefficients are the same), whatever the
// fraction; the running sum rounds differently from a fresh one.
TEST(EmpiricalModeDecomposition, MeanOfTheBandpass) {
  const auto xs = wavy(200);
  for (std::uint64_t n : {3U, 10U, 40U}) {
    auto emd = make({"EmpiricalModeDecomposition", {U(n), F(0.25)}});
    auto emd2 = make({"EmpiricalModeDecomposition", {U(n), F(1.0)}});
    auto bp = make({"BandpassFilter", {U(n), F(0.1)}});
    ASSERT_TRUE(emd && emd2 && bp);
    const Values got = feed(**emd, xs);
    const Values got2 = feed(**emd2, xs);
    const Values band = feed(**bp, xs);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      EXPECT_TRUE(same(got[i], got2[i]));
      if (!got[i]) continue;
      double sum = 0.0;
      for (std::size_t k = i + 1 - 2 * n; k <= i; ++k) sum += *band[k];
      EXPECT_NEAR(*got[i], sum / static_cast<double>(2 * n), 1e-12) << n << " close " << i + 1;
    }
  }
}

// A plateau that overflows the running sum does not stop the values for
// good: the sum is rebuilt from the window once the large values have left.
TEST(EmpiricalModeDecomposition, RecoversFromAnOverflowedSum) {
  auto a = make({"EmpiricalModeDecomposition", {U(1), F(0.5)}});
  ASSERT_TRUE(a);
  std::vector<double> xs(60, 0.0);
  xs.insert(xs.end(), 10, 1e308);
  xs.insert(xs.end(), 60, 0.0);
  const Values v = feed(**a, xs);
  EXPECT_EQ(*v[65], kInf);
  for (std::size_t i = 72; i < v.size(); ++i) EXPECT_TRUE(std::isfinite(*v[i])) << "close " << i + 1;
}

}  // namespace
}  // namespace velmor::indicators
