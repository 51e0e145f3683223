/*
 * Tests six moving averages of the close: Sma, Ema, Wma, Smma, Trima and McGinleyDynamic. The
 * first group builds each one by name through the shared fixture and checks what they have in
 * common: refused periods, warm-up, when the first value appears, period one, and skipping of
 * non-finite closes. Later groups call each type directly and pin its exact rounding order with
 * worked numbers. They also cover the Ema seed's sign, Wma's periodic exact re-summation and
 * McGinleyDynamic's guards against a non-positive or underflowing divisor. The run helpers collect
 * one optional value per update, so index i is the answer to close i + 1.
 */
#include "indicators/close/averages.hpp"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace averages_test {

using testing::feed;
using testing::Values;

// Lists the names passed to the factory; the function-local static is built on first call and
// reused by every test below.
const std::vector<std::string>& types() {
  static const std::vector<std::string> t = {"Sma", "Ema", "Wma", "Smma", "Trima", "McGinleyDynamic"};
  return t;
}

// Wraps one count parameter, which is the only parameter each of these averages takes.
testing::Built at(const std::string& name, std::uint64_t n) { return {name, {testing::U(n)}}; }

// Returns nullptr on a refusal after recording a non-fatal failure with the error's text, so each
// caller still needs its own ASSERT before dereferencing.
std::unique_ptr<core::IndicatorAdapter> build(const std::string& name, std::uint64_t n) {
  auto a = testing::make(at(name, n));
  EXPECT_TRUE(a) << name << ": " << a.error().display();
  return a ? std::move(*a) : nullptr;
}

TEST(Averages, ConstructorChecks) {
  for (const auto& t : types()) {
    testing::expect_refused({at(t, 0), core::IndicatorError::period_zero()});
    // 16777217 is one past the largest accepted period, 2^24 = 16777216, and the all-ones 64-bit
    // count must give the same max_period error.
    testing::expect_refused({at(t, 16777217), core::IndicatorError::max_period()});
    testing::expect_refused({at(t, 18446744073709551615ULL), core::IndicatorError::max_period()});
    for (std::uint64_t n : {1ULL, 7ULL, 16777216ULL}) {
      auto a = build(t, n);
      ASSERT_TRUE(a) << t;
      // Every type's warm-up equals its period, and none publishes named outputs beside its single
      // value.
      EXPECT_EQ(a->warm_up(), n) << t;
      EXPECT_TRUE(a->outputs().empty()) << t;
    }
  }
}

// With closes 4, 2, 6, 8 the plain mean is 5, and the Ema, Smma and McGinleyDynamic seeds are that
// mean. Wma weights 1 to 4 oldest first: 4 + 4 + 18 + 32 = 58 over 10.
TEST(Averages, FirstValueComesWithThePeriodthClose) {
  const std::vector<double> closes = {4.0, 2.0, 6.0, 8.0, 5.0};
  for (const auto& t : types()) {
    auto a = build(t, 4);
    ASSERT_TRUE(a);
    const auto v = feed(*a, closes);
    EXPECT_EQ((Values{v[0], v[1], v[2]}), (Values(3, std::nullopt))) << t;
    ASSERT_TRUE(v[3]) << t;
    ASSERT_TRUE(v[4]) << t;
    if (t == "Wma") {
      EXPECT_EQ(*v[3], (4.0 + 4.0 + 18.0 + 32.0) / 10.0);
    } else if (t == "Trima") {
      // Inner means over 2: 3, 4, 7; their mean over 3.
      EXPECT_EQ(*v[3], 14.0 / 3.0);
    } else {
      EXPECT_EQ(*v[3], 5.0) << t;
    }
  }
}

TEST(Averages, PeriodOneEqualsTheClose) {
  const std::vector<double> closes = {3.0, 1.5, 9.25, 0.125};
  for (const auto& t : types()) {
    // Period one gives step(m, x, 1) = m + (x - m) / (q * 0.6), which is not x unless x equals m.
    if (t == "McGinleyDynamic") continue;  // adapts towards the close instead
    auto a = build(t, 1);
    ASSERT_TRUE(a);
    EXPECT_EQ(feed(*a, closes), Values(closes.begin(), closes.end())) << t;
  }
}

// Each clean close is followed by a NaN and a -inf. Index 3i of the dirty run must match clean
// index i, so a skipped close neither enters the window nor counts toward the warm-up.
TEST(Averages, NonFiniteClosesAreSkipped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> clean = {1.0, 2.5, 0.75, 4.0, 3.5, 2.0, 6.25, 1.0};
  std::vector<double> dirty;
  for (double c : clean) {
    dirty.push_back(c);
    dirty.push_back(nan);
    dirty.push_back(-inf);
  }
  for (const auto& t : types()) {
    auto a = build(t, 3);
    auto b = build(t, 3);
    ASSERT_TRUE(a && b);
    const auto want = feed(*a, clean);
    const auto got = feed(*b, dirty);
    for (std::size_t i = 0; i < clean.size(); ++i) {
      EXPECT_EQ(got[3 * i], want[i]) << t << " " << i;
      EXPECT_EQ(got[3 * i + 1], std::nullopt);
      EXPECT_EQ(got[3 * i + 2], std::nullopt);
    }
  }
}

using Values = std::vector<std::optional<double>>;

Values run(Ema& e, const std::vector<double>& xs) {
  Values out;
  for (double x : xs) out.push_back(e.update(x));
  return out;
}

// alpha = 2 / (3 + 1) = 0.5. The seed is mean(1, 2, 3) = 2, then 0.5 * 4 + 0.5 * 2 = 3, then 0.5 *
// 10 + 0.5 * 3 = 6.5.
TEST(Ema, SeedsWithThePlainMeanThenStepsFused) {
  Ema e(3);
  EXPECT_EQ(e.alpha(), 0.5);
  EXPECT_EQ(e.beta(), 0.5);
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
  // Searches for inputs where the fused and the separately rounded forms differ; the ASSERT below
  // keeps the test from passing when no such pair exists.
  for (int i = 1; i < 1000 && !found; ++i) {
    prev = 1.0 + i * 0.37;
    x = 3.0 + i * 0.11;
    found = std::fma(alpha, x, beta * prev) != alpha * x + beta * prev;
  }
  ASSERT_TRUE(found);
  Ema e(2);
  // Seed so that the value is exactly prev: mean of prev and prev.
  ASSERT_EQ(e.update(prev), std::nullopt);
  ASSERT_EQ(e.update(prev), prev);
  // The step must round once, as std::fma(alpha, x, beta * prev), not twice.
  EXPECT_EQ(e.update(x), std::fma(alpha, x, beta * prev));
}

// alpha = 1 and beta = 0, so each value is the close itself, even 1e300.
TEST(Ema, PeriodOneFollowsTheClose) {
  Ema e(1);
  EXPECT_EQ(e.alpha(), 1.0);
  EXPECT_EQ(e.beta(), 0.0);
  const std::vector<double> xs = {5.0, -3.25, 1e300, 0.1, 7.0};
  Values want;
  for (double x : xs) want.push_back(x);
  EXPECT_EQ(run(e, xs), want);
}

// The sum of three -0.0 keeps its sign only if the seed sum starts at -0.0, since +0.0 + -0.0 is
// +0.0. The mixed pair -0.0, 0.0 must still give +0.0.
TEST(Ema, SeedSumStartsAtNegativeZero) {
  Ema e(3);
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
  auto clean = run(a, {1.0, 2.0, 3.0, 4.5, 0.2});
  Values dirty;
  // Non-finite inputs sit before, between and after the finite ones; each one must return nullopt,
  // and the finite results must equal the clean run.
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

using Values = std::vector<std::optional<double>>;

TEST(Wma, ConstructorChecks) {
  EXPECT_EQ(Wma::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Wma::create(16777217).error(), core::IndicatorError::max_period());
  // 2^24 is the largest accepted period, the same bound the generic tests use.
  EXPECT_TRUE(Wma::create(16777216));
}

TEST(Wma, WeightsOneToNOldestFirst) {
  auto w = *Wma::create(3);
  Values got;
  for (double x : {1.0, 2.0, 3.0, 4.0, -2.0}) got.push_back(w.update(x));
  // (1 + 4 + 9) / 6, then 3*4 + (14 - 6) = 20 over 6, then 3*(-2) + (20 - 9) = 5 over 6.
  EXPECT_EQ(got, (Values{std::nullopt, std::nullopt, 14.0 / 6.0, 20.0 / 6.0, 5.0 / 6.0}));
  // The window is now 3, 4, -2: weighted 1*3 + 2*4 + 3*(-2) = 5 and summed 3 + 4 - 2 = 5.
  EXPECT_EQ(w.numerator(), 5.0);
  EXPECT_EQ(w.sum(), 5.0);
}

TEST(Wma, PeriodOneFollowsTheClose) {
  auto w = *Wma::create(1);
  // With one weight of 1 the numerator over 1 is the close.
  for (double x : {3.5, -1.0, 1e-300, 7.0}) EXPECT_EQ(w.update(x), x);
}

// 1e16 swallows the 1 that follows it, so once 1e16 leaves the window the
// running sums are off by one until the exact re-summation, which comes
// with update 17n (the 16th wrap after the window filled), then 33n.
TEST(Wma, ResumsExactlyOnEverySixteenthWrap) {
  const std::uint64_t n = 2;
  auto w = *Wma::create(n);
  std::vector<double> window;
  // Recomputes the last n values from -0.0, oldest weighted 1, which is the exact result a
  // re-summation must reproduce bit for bit.
  auto direct = [&](std::size_t count) {
    double num = -0.0, sum = -0.0;
    for (std::size_t k = 0; k < n; ++k) {
      const double v = window[count - n + k];
      sum = sum + v;
      num = num + (static_cast<double>(k) + 1.0) * v;
    }
    return std::pair{num, sum};
  };
  // Runs to 34n updates so that both exact re-summations, at 17n and 33n, and the stretches around
  // them are seen.
  for (std::size_t i = 1; i <= 34 * n; ++i) {
    const double x = i == 1 ? 1e16 : (i == 2 ? 1.0 : static_cast<double>(i % 5));
    window.push_back(x);
    auto v = w.update(x);
    if (i < n) continue;
    auto [num, sum] = direct(i);
    // The first full window is summed directly, so it is exact before any drift can build up.
    const bool exact = i == n || i == 17 * n || i == 33 * n;
    if (exact) {
      EXPECT_EQ(w.numerator(), num) << i;
      EXPECT_EQ(w.sum(), sum) << i;
      // For n = 2 the weights sum to 1 + 2 = 3.
      EXPECT_EQ(v, num / 3.0) << i;
    } else if (i > n + 1 && i < 17 * n) {
      EXPECT_NE(w.sum(), sum) << i;
    } else if (i > 17 * n && i < 33 * n) {
      // After 17n only small closes remain, so the running sums stay exact.
      EXPECT_EQ(w.sum(), sum) << i;  // no drift left to show
    }
  }
}

TEST(Wma, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto a = *Wma::create(3);
  auto b = *Wma::create(3);
  for (double x : {0.1, 0.7, 1.3, 2.9, 0.4, 5.5}) {
    // Two non-finite inputs before each finite one must change nothing that a's matching update
    // sees.
    EXPECT_EQ(b.update(nan), std::nullopt);
    EXPECT_EQ(b.update(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(a.update(x), b.update(x));
  }
}

using Values = std::vector<std::optional<double>>;

Values run_smma(std::uint64_t n, const std::vector<double>& xs) {
  // Dereferences the created seed state without a check, so callers pass only valid periods.
  Smma s(*SeedState::create(n));
  Values out;
  for (double x : xs) out.push_back(s.update(x));
  return out;
}

TEST(Smma, SeedsWithTheMeanThenSmooths) {
  // (5 + 2 * 2) / 3 = 3, then (0.1 + 2 * 3) / 3 in that order of rounding.
  EXPECT_EQ(run_smma(3, {1.0, 2.0, 3.0, 5.0, 0.1}),
            (Values{std::nullopt, std::nullopt, 2.0, 3.0, (0.1 + (3.0 + (-1.0)) * 3.0) / 3.0}));
  // Period 7: (n - 1) * last is rounded before x is added.
  const auto v = run_smma(7, {1, 1, 1, 1, 1, 1, 1.1, 0.3});
  ASSERT_TRUE(v[6] && v[7]);
  // 6 * v[6] is rounded before 0.3 is added, then the sum is divided by 7.
  EXPECT_EQ(*v[7], (0.3 + 6.0 * *v[6]) / 7.0);
}

TEST(Smma, PeriodOneFollowsTheClose) {
  const std::vector<double> xs = {2.0, -7.5, 0.3, 1e300};
  Values want(xs.begin(), xs.end());
  // With n = 1 the step is (x + 0 * last) / 1, which is x.
  EXPECT_EQ(run_smma(1, xs), want);
}

TEST(Smma, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto clean = run_smma(2, {1.0, 4.0, 0.5, 2.25});
  // Non-finite closes sit at the even indices: those give nullopt, and the odd ones must equal the
  // clean run.
  auto dirty = run_smma(2, {nan, 1.0, inf, 4.0, nan, 0.5, -inf, 2.25});
  EXPECT_EQ((Values{dirty[1], dirty[3], dirty[5], dirty[7]}), clean);
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[4], dirty[6]}), (Values(4, std::nullopt)));
}

using Values = std::vector<std::optional<double>>;

Values run_trima(std::uint64_t n, const std::vector<double>& xs) {
  auto t = *Trima::create(n);
  Values out;
  for (double x : xs) out.push_back(t.update(x));
  return out;
}

TEST(Trima, ConstructorChecks) {
  EXPECT_EQ(Trima::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(Trima::create(16777217).error(), core::IndicatorError::max_period());
  EXPECT_TRUE(Trima::create(16777216));
}

// In every case below the two ring lengths sum to n + 1, so the first value arrives with the nth
// close.
TEST(Trima, AverageOfAverages) {
  // Period 1: rings of 1 and 1.
  EXPECT_EQ(run_trima(1, {3.0, -2.0, 0.5}), (Values{3.0, -2.0, 0.5}));
  // Period 2: rings of 1 and 2, first value at the second close.
  EXPECT_EQ(run_trima(2, {1.0, 3.0, 8.0}), (Values{std::nullopt, 2.0, 5.5}));
  // Period 4: rings of 2 and 3: inner means 1.5, 2.5, 3.5, 4.5.
  EXPECT_EQ(run_trima(4, {1, 2, 3, 4, 5}), (Values{std::nullopt, std::nullopt, std::nullopt, 2.5, 3.5}));
  // Period 5: rings of 3 and 3: inner means 2, 3, 4; first value at the 5th close.
  EXPECT_EQ(run_trima(5, {1, 2, 3, 4, 5, 6}),
            (Values{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3.0, 4.0}));
}

TEST(Trima, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto clean = run_trima(3, {1.0, 4.0, 0.5, 2.25, 7.0});
  // The NaNs at dirty indices 1 and 4 are dropped, and the remaining five line up with the clean
  // run.
  auto dirty = run_trima(3, {1.0, nan, 4.0, 0.5, nan, 2.25, 7.0});
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[3], dirty[5], dirty[6]}), clean);
}

using Values = std::vector<std::optional<double>>;

Values run_mcginley(std::uint64_t n, const std::vector<double>& xs) {
  McGinleyDynamic m(*SeedState::create(n));
  Values out;
  for (double x : xs) out.push_back(m.update(x));
  return out;
}

// m + (x - m) / (((x/m)^2 * (x/m)^2) * (n * 0.6)), rounded step by step.
double step(double m, double x, double n) {
  // Each product is rounded in the same order the filter uses, so EXPECT_EQ can compare bits.
  const double r = x / m;
  const double q = (r * r) * (r * r);
  const double d = q * (n * 0.6);
  return m + (x - m) / d;
}

TEST(McGinleyDynamic, SeedsWithTheMeanThenAdapts) {
  const auto v = run_mcginley(2, {2.0, 4.0, 6.0, 5.5});
  ASSERT_EQ(v[0], std::nullopt);
  // The seed is the mean of 2 and 4.
  ASSERT_EQ(v[1], 3.0);
  // r = 2, q = 16, d = 16 * 1.2 = 19.2 (rounded), m = 3 + 3 / 19.2.
  EXPECT_EQ(v[2], 3.0 + 3.0 / (16.0 * (2.0 * 0.6)));
  EXPECT_EQ(v[3], step(*v[2], 5.5, 2.0));
}

TEST(McGinleyDynamic, PeriodOne) {
  // Period one seeds on the first close, and every later close adapts with n * 0.6 = 0.6.
  const auto v = run_mcginley(1, {4.0, 5.0, 3.0});
  EXPECT_EQ(v[0], 4.0);
  EXPECT_EQ(v[1], step(4.0, 5.0, 1.0));
  EXPECT_EQ(v[2], step(*v[1], 3.0, 1.0));
}

TEST(McGinleyDynamic, NonPositiveCloseOrAverageHoldsTheAverage) {
  // A zero or negative close holds the average. So does a negative average, even when positive
  // closes follow; a seed of 0 also holds.
  EXPECT_EQ(run_mcginley(2, {2.0, 4.0, 0.0, -1.0, -0.0}), (Values{std::nullopt, 3.0, 3.0, 3.0, 3.0}));
  EXPECT_EQ(run_mcginley(2, {-2.0, -4.0, 5.0, 1.0}), (Values{std::nullopt, -3.0, -3.0, -3.0}));
  EXPECT_EQ(run_mcginley(1, {0.0, 5.0}), (Values{0.0, 0.0}));
}

TEST(McGinleyDynamic, UnderflowingDivisorHoldsTheAverage) {
  // (1e-100 / 2)^4 underflows to 0 and (1e-80 / 2)^4 to a subnormal whose
  // quotient overflows: either step would make the average -inf.
  EXPECT_EQ(step(2.0, 1e-100, 2.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(step(2.0, 1e-80, 2.0), -std::numeric_limits<double>::infinity());
  // After the two held closes the average is still 2, and the close 3 steps from it normally.
  EXPECT_EQ(run_mcginley(2, {2.0, 2.0, 1e-100, 1e-80, 3.0}), (Values{std::nullopt, 2.0, 2.0, 2.0, step(2.0, 3.0, 2.0)}));
}

TEST(McGinleyDynamic, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto clean = run_mcginley(2, {1.0, 4.0, 0.5, 2.25});
  // The NaNs and the infinity are dropped, so entries 0, 2, 4 and 6 must equal the clean run.
  auto dirty = run_mcginley(2, {1.0, nan, 4.0, std::numeric_limits<double>::infinity(), 0.5, nan, 2.25});
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[4], dirty[6]}), clean);
}

}  // namespace
}  // namespace velmor::indicators
