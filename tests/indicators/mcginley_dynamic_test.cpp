/*
 * Tests McGinleyDynamic one close at a time. run builds the indicator from SeedState::create(n)
 * and collects every update's optional result, and step redoes one adaptive step in the same
 * grouping so that exact EXPECT_EQ comparisons match to the bit. The cases cover seeding with the
 * mean of the first n closes, period one, averages held when the close or the average is not
 * positive or the divisor underflows, and non-finite closes that are skipped.
 */
#include "indicators/mcginley_dynamic.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace {

using Values = std::vector<std::optional<double>>;

Values run(std::uint64_t n, const std::vector<double>& xs) {
  // create's result is dereferenced as it comes, so n must be a period it accepts; every call here
  // passes 1 or 2.
  McGinleyDynamic m(*SeedState::create(n));
  Values out;
  for (double x : xs) out.push_back(m.update(x));
  return out;
}

// m + (x - m) / (((x/m)^2 * (x/m)^2) * (n * 0.6)), rounded step by step.
double step(double m, double x, double n) {
  // Each product is kept as its own named step so the rounding follows the grouping in the comment
  // above.
  const double r = x / m;
  const double q = (r * r) * (r * r);
  const double d = q * (n * 0.6);
  return m + (x - m) / d;
}

TEST(McGinleyDynamic, SeedsWithTheMeanThenAdapts) {
  const auto v = run(2, {2.0, 4.0, 6.0, 5.5});
  ASSERT_EQ(v[0], std::nullopt);
  // ASSERT rather than EXPECT, because the next lines dereference the values that follow.
  ASSERT_EQ(v[1], 3.0);
  // r = 2, q = 16, d = 16 * 1.2 = 19.2 (rounded), m = 3 + 3 / 19.2.
  EXPECT_EQ(v[2], 3.0 + 3.0 / (16.0 * (2.0 * 0.6)));
  // The fourth value chains from the third output as the running average, not from a freshly
  // computed one.
  EXPECT_EQ(v[3], step(*v[2], 5.5, 2.0));
}

TEST(McGinleyDynamic, PeriodOne) {
  const auto v = run(1, {4.0, 5.0, 3.0});
  EXPECT_EQ(v[0], 4.0);
  EXPECT_EQ(v[1], step(4.0, 5.0, 1.0));
  EXPECT_EQ(v[2], step(*v[1], 3.0, 1.0));
}

TEST(McGinleyDynamic, NonPositiveCloseOrAverageHoldsTheAverage) {
  // Seeds 3 from (2, 4); the closes 0, -1 and -0.0 are all not positive, so the average stays 3.
  EXPECT_EQ(run(2, {2.0, 4.0, 0.0, -1.0, -0.0}), (Values{std::nullopt, 3.0, 3.0, 3.0, 3.0}));
  // A negative seed average of -3 is held even when later closes are positive.
  EXPECT_EQ(run(2, {-2.0, -4.0, 5.0, 1.0}), (Values{std::nullopt, -3.0, -3.0, -3.0}));
  // With period 1 the seed is 0 itself, and a zero average blocks every later step.
  EXPECT_EQ(run(1, {0.0, 5.0}), (Values{0.0, 0.0}));
}

TEST(McGinleyDynamic, UnderflowingDivisorHoldsTheAverage) {
  // (1e-100 / 2)^4 underflows to 0 and (1e-80 / 2)^4 to a subnormal whose
  // quotient overflows: either step would make the average -inf.
  EXPECT_EQ(step(2.0, 1e-100, 2.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(step(2.0, 1e-80, 2.0), -std::numeric_limits<double>::infinity());
  // After the seed of 2, both tiny closes are held at 2, and the close of 3 steps from 2, so the
  // held closes left no state behind.
  EXPECT_EQ(run(2, {2.0, 2.0, 1e-100, 1e-80, 3.0}), (Values{std::nullopt, 2.0, 2.0, 2.0, step(2.0, 3.0, 2.0)}));
}

TEST(McGinleyDynamic, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto clean = run(2, {1.0, 4.0, 0.5, 2.25});
  auto dirty = run(2, {1.0, nan, 4.0, std::numeric_limits<double>::infinity(), 0.5, nan, 2.25});
  // Indices 0, 2, 4 and 6 of dirty are the finite closes, and they must equal the clean run. So
  // NaN and infinity neither advanced the seeding nor moved the average.
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[4], dirty[6]}), clean);
}

}  // namespace
}  // namespace velmor::indicators
