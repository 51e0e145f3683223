#include "indicators/wma.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace {

using Values = std::vector<std::optional<double>>;

TEST(Wma, ConstructorChecks) {
  EXPECT_EQ(Wma::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Wma::create(16777217).error(), core::IndicatorError::max_period());
  EXPECT_TRUE(Wma::create(16777216));
}

TEST(Wma, WeightsOneToNOldestFirst) {
  auto w = *Wma::create(3);
  Values got;
  for (double x : {1.0, 2.0, 3.0, 4.0, -2.0}) got.push_back(w.update(x));
  // (1 + 4 + 9) / 6, then 3*4 + (14 - 6) = 20 over 6, then 3*(-2) + (20 - 9) = 5 over 6.
  EXPECT_EQ(got, (Values{std::nullopt, std::nullopt, 14.0 / 6.0, 20.0 / 6.0, 5.0 / 6.0}));
  EXPECT_EQ(w.numerator(), 5.0);
  EXPECT_EQ(w.sum(), 5.0);
}

TEST(Wma, PeriodOneFollowsTheClose) {
  auto w = *Wma::create(1);
  for (double x : {3.5, -1.0, 1e-300, 7.0}) EXPECT_EQ(w.update(x), x);
}

// 1e16 swallows the 1 that follows it, so once 1e16 leaves the window the
// running sums are off by one until the exact re-summation, which comes
// with update 17n (the 16th wrap after the window filled), then 33n.
TEST(Wma, ResumsExactlyOnEverySixteenthWrap) {
  const std::uint64_t n = 2;
  auto w = *Wma::create(n);
  std::vector<double> window;
  auto direct = [&](std::size_t count) {
    double num = -0.0, sum = -0.0;
    for (std::size_t k = 0; k < n; ++k) {
      const double v = window[count - n + k];
      sum = sum + v;
      num = num + (static_cast<double>(k) + 1.0) * v;
    }
    return std::pair{num, sum};
  };
  for (std::size_t i = 1; i <= 34 * n; ++i) {
    const double x = i == 1 ? 1e16 : (i == 2 ? 1.0 : static_cast<double>(i % 5));
    window.push_back(x);
    auto v = w.update(x);
    if (i < n) continue;
    auto [num, sum] = direct(i);
    const bool exact = i == n || i == 17 * n || i == 33 * n;
    if (exact) {
      EXPECT_EQ(w.numerator(), num) << i;
      EXPECT_EQ(w.sum(), sum) << i;
      EXPECT_EQ(v, num / 3.0) << i;
    } else if (i > n + 1 && i < 17 * n) {
      EXPECT_NE(w.sum(), sum) << i;
    } else if (i > 17 * n && i < 33 * n) {
      EXPECT_EQ(w.sum(), sum) << i;  // no drift left to show
    }
  }
}

TEST(Wma, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto a = *Wma::create(3);
  auto b = *Wma::create(3);
  for (double x : {0.1, 0.7, 1.3, 2.9, 0.4, 5.5}) {
    EXPECT_EQ(b.update(nan), std::nullopt);
    EXPECT_EQ(b.update(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(a.update(x), b.update(x));
  }
}

}  // namespace
}  // namespace velmor::indicators
