/*
 * Checks the linear regression channel and the standard error bands, both built by name with a
 * period and a multiplier: which construction error each bad pair gets, a warm-up equal to the
 * period, and the upper, middle and lower outputs held after a run of closes is fed through the
 * adapter.
 */
#include "indicators/close/regression_channels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace regression_channels_test {

using namespace testing;
using Error = core::IndicatorError;

Built channel(std::uint64_t n, double k) { return {"LinRegChannel", {U(n), F(k)}}; }
Built seb(std::uint64_t n, double k) { return {"StandardErrorBands", {U(n), F(k)}}; }

Outputs bands(double upper, double middle, double lower) {
  return {{"upper", upper}, {"middle", middle}, {"lower", lower}};
}

TEST(RegressionChannels, ConstructionChecksInOrder) {
  const Error short_channel = Error::invalid_period("linear regression channel needs period >= 2");
  const Error short_bands = Error::invalid_period("standard error bands need period >= 3");
  // Each refusal pairs a bad period with a bad multiplier where it can, so the period checks are
  // shown to run first. A period of 0 gets the regression-specific short-period message, and one
  // over kMax gets max_period even when the multiplier is 0 or NaN.
  const std::vector<Refusal> cases = {
      {channel(0, 0.0), short_channel},  // not the period-zero kind
      {channel(1, 2.0), short_channel},
      {channel(kMax + 1, 0.0), Error::max_period()},
      {channel(2, 0.0), Error::multiplier_not_positive()},
      {channel(2, kInf), Error::multiplier_not_positive()},
      {seb(0, 2.0), short_bands},
      {seb(2, -1.0), short_bands},
      {seb(kHuge, 2.0), Error::max_period()},
      {seb(3, kNan), Error::multiplier_not_positive()},
  };
  for (const auto& r : cases) expect_refused(r);
  // At kMax both are accepted, and the warm-up is the period itself with no extra bar.
  for (const Built& b : {channel(kMax, 1.0), seb(kMax, 1.0)}) expect_warm_up({b, kMax});
}

TEST(RegressionChannels, WarmUps) {
  for (std::uint64_t n : {3U, 5U, 14U}) {
    for (const Built& b : {channel(n, 2.0), seb(n, 2.0)}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(RegressionChannels, WorkedExamples) {
  struct Case {
    Built built;
    std::vector<double> closes;
    Outputs want;
  };
  // For the same three closes, the bands divide sse 1.5 by n - 2 = 1, giving a width of sqrt(1.5)
  // × 2. The channel divides it by n = 3, giving sqrt(0.5) × 2.
  const std::vector<Case> cases = {
      // Slope 0.5, fit 2.5 at the newest bar, residuals -0.5, 1, -0.5: sse 1.5.
      {seb(3, 2.0), {1.0, 3.0, 2.0}, bands(2.5 + std::sqrt(1.5) * 2.0, 2.5, 2.5 - std::sqrt(1.5) * 2.0)},
      {channel(3, 2.0), {1.0, 3.0, 2.0}, bands(2.5 + std::sqrt(0.5) * 2.0, 2.5, 2.5 - std::sqrt(0.5) * 2.0)},
      {channel(2, 3.0), {9.0, 3.0, 5.0}, bands(5.0, 5.0, 5.0)},  // two closes: no width
      {seb(4, 1.0), {7.0, 1.0, 2.0, 3.0, 4.0}, bands(4.0, 4.0, 4.0)},  // a straight line
  };
  for (const auto& c : cases) {
    auto a = make(c.built);
    ASSERT_TRUE(a);
    // Only the outputs held after the last close are compared, and on a mismatch the first of them
    // is printed.
    feed(**a, c.closes);
    EXPECT_TRUE(same_outputs(Outputs((*a)->outputs().begin(), (*a)->outputs().end()), c.want))
        << c.built.name << " " << (*a)->outputs()[0].second;
  }
}

}  // namespace
}  // namespace velmor::indicators
