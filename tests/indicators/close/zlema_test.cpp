/*
 * Tests Zlema's constructor checks, the lag it takes from the period, its warm-up, and its output
 * against a SeededEma stepped by hand. With lag 0 the output is the plain seeded average.
 * Otherwise each 2x minus the input lag steps back feeds the average, and neither non-finite
 * inputs nor overflowing de-lagged values are fed.
 */
#include "indicators/close/zlema.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/framework/seeded_ema.hpp"

namespace velmor::indicators {
namespace zlema_test {

using testing::step_all;
using testing::Values;

TEST(Zlema, ConstructionChecksAndLag) {
  EXPECT_EQ(Zlema::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Zlema::create(core::MAX_PERIOD + 1).error(), core::IndicatorError::max_period());
  struct Case {
    std::uint64_t n, lag, warm_up;
  };
  // The table gives lag (n - 1) / 2, so 3 and 4 give 1 and 9 gives 4. Warm-up is n + lag, for
  // example 9 + 4 = 13.
  for (const auto& c : std::vector<Case>{{1, 0, 1}, {2, 0, 2}, {3, 1, 4}, {4, 1, 5}, {9, 4, 13}}) {
    auto z = Zlema::create(c.n);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->lag(), c.lag) << c.n;
    EXPECT_EQ(z->warm_up(), c.warm_up) << c.n;
  }
}

TEST(Zlema, LagZeroIsThePlainSeededAverage) {
  const auto xs = testing::wavy(40);
  for (std::uint64_t n : {1U, 2U}) {
    auto z = Zlema::create(n);
    ASSERT_TRUE(z);
    SeededEma e(n);
    Values want;
    for (double x : xs) want.push_back(e.update(x));
    EXPECT_EQ(step_all(*z, xs), want) << n;
  }
}

// Period 5, lag 2: d = fma(x, 2, x two inputs back) feeds a seeded average
// of period 5; a non-finite input changes nothing.
TEST(Zlema, DeLaggedInputFeedsTheAverage) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto xs = testing::wavy(30);
  std::vector<double> dirty;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (i % 4 == 1) dirty.push_back(nan);
    dirty.push_back(xs[i]);
  }
  auto z = Zlema::create(5);
  ASSERT_TRUE(z);
  const Values got = step_all(*z, dirty);
  SeededEma e(5);
  Values want;
  std::size_t k = 0;
  for (std::size_t i = 0; i < dirty.size(); ++i) {
    if (std::isnan(dirty[i])) {
      want.push_back(std::nullopt);
      continue;
    }
    // k counts finite inputs, and the first two have no input two back. fma forms 2x - x[k - 2]
    // with one rounding.
    want.push_back(k < 2 ? std::nullopt : e.update(std::fma(xs[k], 2.0, -xs[k - 2])));
    ++k;
  }
  EXPECT_EQ(got, want);
  // A de-lagged value that overflows is not fed to the average.
  auto big = Zlema::create(3);
  ASSERT_TRUE(big);
  // Period 3, lag 1. At 1e308 the value 2e308 + 1e308 overflows and is skipped. Then 5 gives 10 -
  // 1e308, which rounds to -1e308, and 6 and 7 give 7 and 8, so the seed is their mean.
  EXPECT_EQ(step_all(*big, {-1e308, 1e308, 5.0, 6.0, 7.0}),
            (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, ((-1e308 + 7.0) + 8.0) / 3.0}));
}

}  // namespace
}  // namespace velmor::indicators
