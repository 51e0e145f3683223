#include "indicators/close/rmi.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace rmi_test {

using namespace testing;
using core::IndicatorError;

TEST(Rmi, ChecksAndWarmUps) {
  expect_refused({{"Rmi", {U(0), U(3)}}, IndicatorError::period_zero()});
  expect_refused({{"Rmi", {U(3), U(0)}}, IndicatorError::period_zero()});
  expect_warm_up({{"Rmi", {U(3), U(5)}}, 8});
  // Neither period is bounded; nothing is allocated up front.
  expect_warm_up({{"Rmi", {U(kHuge), U(kHuge)}}, kHuge});
  auto a = make({"Rmi", {U(kHuge), U(kMax + 1)}});
  ASSERT_TRUE(a);
  EXPECT_EQ(feed(**a, {1.0, 2.0}), (Values(2, std::nullopt)));
}

TEST(Rmi, SeedsThenSmooths) {
  // n = 2, m = 2: changes over two bars from close 3 on.
  const std::vector<double> xs = {10, 11, 13, 12, 10, 14};
  // Changes: 13-10 = 3, 12-11 = 1 (seed), 10-13 = -3, 14-12 = 2.
  double g = (-0.0 + 3.0 + 1.0) / 2.0;
  double l = (-0.0 + 0.0 + 0.0) / 2.0;
  const double v4 = g / (l + g) * 100.0;
  g = (0.0 + (2.0 + (-1.0)) * g) / 2.0;
  l = (3.0 + (2.0 + (-1.0)) * l) / 2.0;
  const double v5 = g / (l + g) * 100.0;
  g = (2.0 + (2.0 + (-1.0)) * g) / 2.0;
  l = (0.0 + (2.0 + (-1.0)) * l) / 2.0;
  const double v6 = g / (l + g) * 100.0;
  expect_values({{"Rmi", {U(2), U(2)}}, xs, {{}, {}, {}, v4, v5, v6}});
  // One-bar changes: the first value at close n + 1.
  expect_values({{"Rmi", {U(2), U(1)}}, {5, 6, 4}, {{}, {}, 1.0 / (2.0 + 1.0) * 100.0}});
  // m = 5 measures close 6 against close 1 first.
  expect_values({{"Rmi", {U(1), U(5)}}, {1, 9, 9, 9, 9, 0}, {{}, {}, {}, {}, {}, 0.0}});
  // Flat closes: 50.
  expect_values({{"Rmi", {U(2), U(1)}}, {3, 3, 3, 3}, {{}, {}, 50.0, 50.0}});
}

}  // namespace
}  // namespace velmor::indicators
