/*
 * Tests the smoothed moving average fed values directly. It covers seeding with the mean of the
 * first n values, the rounding order of each smoothing step, period one, and skipping of
 * non-finite inputs.
 */
#include "indicators/smma.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace {

using Values = std::vector<std::optional<double>>;

// Builds from a seed state for period n, dereferencing the result of create, and records one
// output per input.
Values run(std::uint64_t n, const std::vector<double>& xs) {
  Smma s(*SeedState::create(n));
  Values out;
  for (double x : xs) out.push_back(s.update(x));
  return out;
}

TEST(Smma, SeedsWithTheMeanThenSmooths) {
  // (5 + 2 * 2) / 3 = 3, then (0.1 + 2 * 3) / 3 in that order of rounding.
  EXPECT_EQ(run(3, {1.0, 2.0, 3.0, 5.0, 0.1}),
            (Values{std::nullopt, std::nullopt, 2.0, 3.0, (0.1 + (3.0 + (-1.0)) * 3.0) / 3.0}));
  // Period 7: (n - 1) * last is rounded before x is added.
  const auto v = run(7, {1, 1, 1, 1, 1, 1, 1.1, 0.3});
  // Bar 7 seeds from the first seven values, so both bar 7 and bar 8 must have values before the
  // step is checked.
  ASSERT_TRUE(v[6] && v[7]);
  EXPECT_EQ(*v[7], (0.3 + 6.0 * *v[6]) / 7.0);
}

TEST(Smma, PeriodOneFollowsTheClose) {
  const std::vector<double> xs = {2.0, -7.5, 0.3, 1e300};
  Values want(xs.begin(), xs.end());
  EXPECT_EQ(run(1, xs), want);
}

TEST(Smma, NonFiniteInputsChangeNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto clean = run(2, {1.0, 4.0, 0.5, 2.25});
  auto dirty = run(2, {nan, 1.0, inf, 4.0, nan, 0.5, -inf, 2.25});
  // Every second dirty input is a clean one, so those outputs must equal the clean run exactly.
  // Each NaN or infinity yields no value and leaves the state untouched.
  EXPECT_EQ((Values{dirty[1], dirty[3], dirty[5], dirty[7]}), clean);
  EXPECT_EQ((Values{dirty[0], dirty[2], dirty[4], dirty[6]}), (Values(4, std::nullopt)));
}

}  // namespace
}  // namespace velmor::indicators
