/*
 * Tests the Ema average. It returns nothing until the period's first inputs have arrived, seeds
 * with their plain mean, then steps with one fused multiply-add of alpha times the input plus beta
 * times the previous value. Non-finite inputs return nothing and leave the state as it was, and
 * the seed sum starts from negative zero.
 */
#include "indicators/ema.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace {

using Values = std::vector<std::optional<double>>;

// Feeds each input in order to the same Ema, so state carries across calls, and keeps every
// return, empty ones included.
Values run(Ema& e, const std::vector<double>& xs) {
  Values out;
  for (double x : xs) out.push_back(e.update(x));
  return out;
}

TEST(Ema, SeedsWithThePlainMeanThenStepsFused) {
  Ema e(3);
  EXPECT_EQ(e.alpha(), 0.5);
  EXPECT_EQ(e.beta(), 0.5);
  // Period 3 gives alpha 2/(3+1) = 0.5. The seed is (1+2+3)/3 = 2, then 0.5*4 + 0.5*2 = 3, then
  // 0.5*10 + 0.5*3 = 6.5.
  EXPECT_EQ(run(e, {1.0, 2.0, 3.0, 4.0, 10.0}), (Values{std::nullopt, std::nullopt, 2.0, 3.0, 6.5}));
}

TEST(Ema, StepIsOneFusedMultiplyAdd) {
  // Period 2: alpha = 2/3 and beta = 1 - alpha are both inexact, so the
  // fused step and the separately rounded one part ways on some input.
  Ema probe(2);
  const double alpha = probe.alpha();
  const double beta = probe.beta();
  EXPECT_EQ(alpha, 2.0 / 3.0);
  EXPECT_EQ(beta, 1.0 - 2.0 / 3.0);
  double prev = 0.0;
  double x = 0.0;
  bool found = false;
  // Searches for an input pair where fusing changes the rounded result, so the last check can tell
  // a fused step from a separately rounded one.
  for (int i = 1; i < 1000 && !found; ++i) {
    prev = 1.0 + i * 0.37;
    x = 3.0 + i * 0.11;
    found = std::fma(alpha, x, beta * prev) != alpha * x + beta * prev;
  }
  ASSERT_TRUE(found);
  Ema e(2);
  // Seed so that the value is exactly prev: mean of prev and prev.
  ASSERT_EQ(e.update(prev), std::nullopt);
  // A period-2 seed is (prev + prev) / 2, which is prev exactly.
  ASSERT_EQ(e.update(prev), prev);
  EXPECT_EQ(e.update(x), std::fma(alpha, x, beta * prev));
}

TEST(Ema, PeriodOneFollowsTheClose) {
  Ema e(1);
  EXPECT_EQ(e.alpha(), 1.0);
  EXPECT_EQ(e.beta(), 0.0);
  const std::vector<double> xs = {5.0, -3.25, 1e300, 0.1, 7.0};
  Values want;
  for (double x : xs) want.push_back(x);
  EXPECT_EQ(run(e, xs), want);
}

TEST(Ema, SeedSumStartsAtNegativeZero) {
  Ema e(3);
  // Only a sum that starts at -0 keeps -0 after adding -0 three times; a +0 start would give +0.
  auto v = run(e, {-0.0, -0.0, -0.0});
  ASSERT_TRUE(v[2]);
  EXPECT_TRUE(std::signbit(*v[2]));
  Ema f(2);
  auto w = run(f, {-0.0, 0.0});
  ASSERT_TRUE(w[1]);
  EXPECT_FALSE(std::signbit(*w[1]));
}

TEST(Ema, NonFiniteInputsChangeNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Ema a(3), b(3);
  // Same finite inputs in the same order as the dirty run, which puts NaN and infinities between
  // them.
  auto clean = run(a, {1.0, 2.0, 3.0, 4.5, 0.2});
  Values dirty;
  for (double x : {nan, 1.0, inf, 2.0, -inf, 3.0, nan, 4.5, 0.2}) {
    auto v = b.update(x);
    if (std::isfinite(x)) {
      dirty.push_back(v);
    } else {
      EXPECT_EQ(v, std::nullopt);
    }
  }
  EXPECT_EQ(clean, dirty);
}

}  // namespace
}  // namespace velmor::indicators
