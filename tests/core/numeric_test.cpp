/*
 * Tests the numeric helpers: NaN-ignoring min and max, saturating casts from double to integer
 * types, saturating unsigned add, sub and mul, an IEEE total order on doubles with its comparator
 * object, and a midpoint that cannot overflow. Results involving signed zeros or NaNs are compared
 * by bit pattern through same_bits. Plain == would treat -0.0 and 0.0 as equal and would never
 * match a NaN.
 */
#include "core/numeric.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace velmor::core {
namespace numeric_test {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double MAX = std::numeric_limits<double>::max();
constexpr double MIN_SUB = std::numeric_limits<double>::denorm_min();
constexpr std::uint64_t U64_MAX = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();

// Compares the raw 64-bit representations, so -0.0 differs from 0.0 and a NaN matches an identical
// NaN.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

TEST(Numeric, Eps) { EXPECT_EQ(EPS, std::numeric_limits<double>::epsilon()); }

// NaN counts as missing: if either side is NaN, the other side is returned. Only when both are NaN
// does the result stay NaN.
TEST(Numeric, NanMinMaxIgnoreNan) {
  struct Case {
    double a, b, min, max;
  };
  const Case cases[] = {
      {1, 2, 1, 2}, {2, 1, 1, 2}, {NaN, 3, 3, 3}, {3, NaN, 3, 3}, {-INF, 0, -INF, 0}, {NaN, -INF, -INF, -INF},
      {5, 5, 5, 5},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(same_bits(nan_min(c.a, c.b), c.min)) << c.a << ' ' << c.b;
    EXPECT_TRUE(same_bits(nan_max(c.a, c.b), c.max)) << c.a << ' ' << c.b;
  }
  EXPECT_TRUE(std::isnan(nan_min(NaN, NaN)));
  EXPECT_TRUE(std::isnan(nan_max(NaN, NaN)));
}

// The cast truncates toward zero (2.9 gives 2, -2.9 gives -2), maps NaN of either sign to 0, and
// clamps out-of-range values to the type's limits. 2^63 is one past I64_MAX, so it clamps, while
// -2^63 equals I64_MIN exactly.
TEST(Numeric, SaturatingCastToSigned64) {
  struct Case {
    double v;
    std::int64_t want;
  };
  const Case cases[] = {
      {NaN, 0},
      {-NaN, 0},
      {0.0, 0},
      {-0.0, 0},
      {2.9, 2},
      {-2.9, -2},
      {9.2233720368547748e18, 9223372036854774784},  // largest double below 2^63
      {9.2233720368547758e18, I64_MAX},              // 2^63 itself clamps
      {1e300, I64_MAX},
      {INF, I64_MAX},
      {-9.2233720368547758e18, I64_MIN},  // -2^63 is representable
      {-1e300, I64_MIN},
      {-INF, I64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(saturating_cast<std::int64_t>(c.v), c.want) << c.v;
}

// The same rules apply to unsigned and narrower targets: negatives, -inf and NaN give 0, and
// fractions truncate. 2^64 clamps to U64_MAX, while the largest double below 2^64 converts
// exactly.
TEST(Numeric, SaturatingCastToUnsignedAndNarrow) {
  EXPECT_EQ(saturating_cast<std::uint64_t>(NaN), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(-1.0), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(-INF), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(0.99), 0u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(1.8446744073709550e19), 18446744073709549568u);
  EXPECT_EQ(saturating_cast<std::uint64_t>(1.8446744073709552e19), U64_MAX);
  EXPECT_EQ(saturating_cast<std::uint64_t>(INF), U64_MAX);

  EXPECT_EQ(saturating_cast<std::int32_t>(2147483646.9), 2147483646);
  EXPECT_EQ(saturating_cast<std::int32_t>(2147483647.0), 2147483647);
  EXPECT_EQ(saturating_cast<std::int32_t>(3e9), 2147483647);
  EXPECT_EQ(saturating_cast<std::int32_t>(-3e9), -2147483647 - 1);
  EXPECT_EQ(saturating_cast<std::int32_t>(NaN), 0);
  EXPECT_EQ(saturating_cast<std::uint32_t>(4294967295.5), 4294967295u);
  EXPECT_EQ(saturating_cast<std::uint32_t>(-0.5), 0u);
  EXPECT_EQ(saturating_cast<std::uint8_t>(300.0), 255);
}

// These functions clamp instead of wrapping. 2^63 + 2^63 would wrap to 0 and gives U64_MAX
// instead; 3 - 5 gives 0. 2^32 * 2^31 = 2^63 still fits, but 2^32 * 2^32 clamps.
TEST(Numeric, SaturatingArithmetic) {
  EXPECT_EQ(sat_add(1, 2), 3u);
  EXPECT_EQ(sat_add(U64_MAX, 1), U64_MAX);
  EXPECT_EQ(sat_add(U64_MAX - 1, 1), U64_MAX);
  EXPECT_EQ(sat_add(1ull << 63, 1ull << 63), U64_MAX);
  EXPECT_EQ(sat_sub(5, 3), 2u);
  EXPECT_EQ(sat_sub(3, 5), 0u);
  EXPECT_EQ(sat_mul(0, U64_MAX), 0u);
  EXPECT_EQ(sat_mul(1ull << 32, 1ull << 31), 1ull << 63);
  EXPECT_EQ(sat_mul(1ull << 32, 1ull << 32), U64_MAX);
  EXPECT_EQ(sat_mul(U64_MAX, 2), U64_MAX);
}

// In this order, negative NaN comes first and positive NaN last, and -0.0 sorts below 0.0. The
// nested loop checks every ordered pair, which proves the relation is strict and matches the index
// order exactly.
TEST(Numeric, TotalOrder) {
  const double neg_nan = -NaN;
  // Ascending under the total order.
  const std::vector<double> order = {neg_nan, -INF, -MAX, -1.0, -MIN_SUB, -0.0, 0.0, MIN_SUB, 1.0, MAX, INF, NaN};
  ASSERT_TRUE(std::signbit(neg_nan));
  ASSERT_FALSE(std::signbit(NaN));
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (std::size_t j = 0; j < order.size(); ++j) {
      EXPECT_EQ(total_less(order[i], order[j]), i < j) << i << ' ' << j;
    }
  }
  std::vector<double> v = {NaN, 1.0, 0.0, -0.0, -INF, neg_nan, 0.0, -1.0};
  // TotalLess works as a std::stable_sort comparator. The two 0.0 entries compare equal and keep
  // their places, while -0.0 lands before them; the result is checked bit for bit.
  std::stable_sort(v.begin(), v.end(), TotalLess{});
  const std::vector<double> want = {neg_nan, -INF, -1.0, -0.0, 0.0, 0.0, 1.0, NaN};
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_TRUE(same_bits(v[i], want[i])) << i;
}

// The helper must handle operands near the limits of double. The MAX with -MAX case sums to
// exactly 0.
TEST(Numeric, OverflowSafeMidpoint) {
  EXPECT_EQ(overflow_safe_midpoint(1.0, 2.0), 1.5);
  EXPECT_EQ(overflow_safe_midpoint(-4.0, 2.0), -1.0);
  // The plain form would overflow to infinity.
  EXPECT_EQ(overflow_safe_midpoint(MAX, MAX), MAX);
  EXPECT_EQ(overflow_safe_midpoint(-MAX, -MAX), -MAX);
  EXPECT_EQ(overflow_safe_midpoint(MAX, -MAX), 0.0);
  // In range, the plain form: (a + b) * 0.5 rounds once, halving each would lose the low bit.
  EXPECT_TRUE(same_bits(overflow_safe_midpoint(MIN_SUB, MIN_SUB), MIN_SUB));
  EXPECT_TRUE(same_bits(overflow_safe_midpoint(0.1, 0.2), (0.1 + 0.2) * 0.5));
  // A NaN operand passes through to the result.
  EXPECT_TRUE(std::isnan(overflow_safe_midpoint(NaN, 1.0)));
}

}  // namespace
}  // namespace velmor::core
