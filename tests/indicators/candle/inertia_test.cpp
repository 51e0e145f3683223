/*
 * Checks the Inertia indicator, which takes an RVI period and a regression period. The refusals
 * follow a fixed order of checks. One warm-up case is tested. Its values are compared with
 * RviVolatility and LinearRegression stepped by hand on the closes.
 */
#include "indicators/candle/inertia.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace inertia_test {

using namespace testing;

TEST(Inertia, ConstructionChecksInOrder) {
  const auto zero = core::IndicatorError::period_zero();
  const auto max = core::IndicatorError::max_period();
  const auto rvi = core::IndicatorError::invalid_period("RVI period must be >= 2");
  const auto fit = core::IndicatorError::invalid_period("linear regression needs period >= 2");
  // Zero periods are caught before the MAX_PERIOD bound, even when the other period is too long.
  // An RVI period of 1 is refused before a regression period of 1 is looked at.
  const std::vector<Refusal> cases = {
      {{"Inertia", {U(kMax + 1), U(0)}}, zero},
      {{"Inertia", {U(0), U(1)}}, zero},
      {{"Inertia", {U(kMax + 1), U(1)}}, max},
      {{"Inertia", {U(1), U(1)}}, rvi},
      {{"Inertia", {U(14), U(1)}}, fit},
      {{"Inertia", {U(14), U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"Inertia", {U(kMax), U(kMax)}}));
}

TEST(Inertia, WarmUps) {
  // Periods 14 and 20 give the first value on the 46th candle.
  expect_warm_up({{"Inertia", {U(14), U(20)}}, 46});
}

TEST(Inertia, FitsTheLineThroughTheRelativeVolatility) {
  // The two cores stepped by hand on the closes give the same values.
  const Candles cs = rough_candles(60);
  RviVolatility rvi(4);
  LinearRegression fit(5);
  Values want;
  for (const auto& c : cs) {
    const auto r = rvi.update(c.close);
    // The regression is fed only the RVI values, so it warms up on those and not on every close.
    want.push_back(r ? fit.update(*r) : std::nullopt);
  }
  EXPECT_EQ(candle_values({"Inertia", {U(4), U(5)}}, cs), want);
  // A value must be present at the end, so the comparison is not between two runs with no values
  // at all.
  ASSERT_TRUE(want.back());
}

}  // namespace
}  // namespace velmor::indicators
