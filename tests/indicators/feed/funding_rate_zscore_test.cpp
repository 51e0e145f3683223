#include "indicators/feed/funding_rate_zscore.hpp"

#include <gtest/gtest.h>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/derivatives_fixture.hpp"

namespace velmor::indicators {
namespace funding_rate_zscore_test {

using namespace testing;

TickBar fr(double x) { return tick_bar(tick(x, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0)); }

TEST(FundingRateZScore, ChecksAndWarmUp) {
  expect_refused({{"FundingRateZScore", {U(0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"FundingRateZScore", {U(kMax + 1)}}, core::IndicatorError::max_period()});
  auto a = make({"FundingRateZScore", {U(7)}});
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), 7u);
}

TEST(FundingRateZScore, Values) {
  // Window 2: 1, 3 re-centres on 2 (variance 1); 5 then sits one deviation
  // above the mean 4. A constant rate gives 0, not NaN.
  expect_derivs({"FundingRateZScore", {U(2)}},
                {fr(1.0), std::nullopt, fr(3.0), std::nullopt, fr(5.0), fr(5.0)}, {std::nullopt, std::nullopt, 1.0, std::nullopt, 1.0, 0.0});
  expect_derivs({"FundingRateZScore", {U(3)}},
                {fr(0.0001), fr(0.0001), fr(0.0001), fr(0.0001)}, {std::nullopt, std::nullopt, 0.0, 0.0});
  // Squared deviations of 1e200 overflow the sum of squares, NaN once one
  // has left (inf - inf) until the re-centring on every second rate; a NaN
  // variance reads as 0, so the fifth rate gives +0 (a recount to inf would
  // give -5e199 / inf, -0).
  expect_derivs({"FundingRateZScore", {U(2)}},
                {fr(-1e200), fr(0.3), fr(0.01), fr(1e200), fr(0.2)}, {std::nullopt, 0.0, 0.0, 0.0, 0.0});
}

}  // namespace
}  // namespace velmor::indicators
