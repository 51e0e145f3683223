/*
 * Drives Sma directly, without the adapter fixture. It covers worked windows, the dropping of
 * non-finite inputs, the periodic re-summation of the running sum, the period checks in create,
 * and how much storage is held. The local feed collects each optional result so that a whole run
 * compares at once.
 */
#include "indicators/close/sma.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace sma_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<std::optional<double>> feed(Sma& s, const std::vector<double>& xs) {
  std::vector<std::optional<double>> out;
  for (double x : xs) out.push_back(s.update(x));
  return out;
}

TEST(Sma, WorkedExamples) {
  struct Case {
    std::uint64_t n;
    std::vector<double> in;
    std::vector<std::optional<double>> want;
  };
  // In the second case NaN and infinity are skipped, not counted: 1, 2, 3 give 2, and after kInf
  // the 4 gives the average of 2, 3, 4. In the last case -kInf is dropped, so 1 and 2 give 1.5.
  const Case cases[] = {
      {3, {1, 2, 3, 4}, {std::nullopt, std::nullopt, 2.0, 3.0}},
      {3, {1, 2, kNan, 3, kInf, 4}, {std::nullopt, std::nullopt, std::nullopt, 2.0, std::nullopt, 3.0}},
      {1, {5.5, -2.25, 0.1}, {5.5, -2.25, 0.1}},
      {2, {-kInf, 1, 2}, {std::nullopt, std::nullopt, 1.5}},
  };
  for (const auto& c : cases) {
    Sma s(c.n);
    EXPECT_EQ(feed(s, c.in), c.want) << "n=" << c.n;
  }
}

// The running sum drops the 1 added to 1e16; it is recovered exactly by the
// re-summation at the 32nd update (16 n with n = 2), not one update earlier.
TEST(Sma, ResummationAtSixteenPeriods) {
  Sma s(2);
  EXPECT_EQ(s.update(1e16), std::nullopt);
  for (int i = 2; i <= 40; ++i) {
    const auto v = s.update(1.0);
    ASSERT_TRUE(v.has_value());
    // The 1 added to 1e16 is lost to rounding, so input 2 gives 1e16 / 2. From input 3 the window
    // holds 1 and 1, but the running sum still lacks the lost 1 and reads 0.5 until the
    // re-summation.
    const double want = i == 2 ? 5e15 : i < 32 ? 0.5 : 1.0;
    EXPECT_EQ(*v, want) << "input " << i;
  }
}

// Rejected inputs must not count towards the re-summation schedule.
TEST(Sma, NonFiniteInputsLeaveNoTrace) {
  std::vector<double> clean;
  // A fixed-seed 64-bit linear congruential step makes the run repeatable. Its top 53 bits times
  // 2^-53 give u in [0, 1), and every 50th value is scaled up to 1e12, which puts large magnitudes
  // into the running sum.
  std::uint64_t state = 12345;
  for (int i = 0; i < 400; ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(state >> 11) * 0x1p-53;
    clean.push_back(i % 50 == 0 ? 1e12 * u : u * 100.0 - 37.0);
  }
  std::vector<double> dirty;
  // The dirty stream puts a NaN before each index where i % 7 == 3 and an infinity before each
  // index where i % 11 == 5, keeping the clean values in their order.
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 7 == 3) dirty.push_back(kNan);
    if (i % 11 == 5) dirty.push_back(i % 2 ? kInf : -kInf);
    dirty.push_back(clean[i]);
  }
  for (std::uint64_t n : {1u, 3u, 5u}) {
    Sma a(n), b(n);
    std::vector<std::uint64_t> va, vb;
    // Values are compared as bit patterns, so they must match exactly. The size check shows that
    // every clean input from the n-th on yields a value.
    for (double x : clean)
      if (auto v = a.update(x)) va.push_back(std::bit_cast<std::uint64_t>(*v));
    for (double x : dirty)
      if (auto v = b.update(x)) vb.push_back(std::bit_cast<std::uint64_t>(*v));
    EXPECT_EQ(va, vb) << "n=" << n;
    EXPECT_EQ(va.size(), clean.size() - n + 1);
  }
}

TEST(Sma, CreateChecksPeriod) {
  auto zero = Sma::create(0);
  ASSERT_FALSE(zero.has_value());
  EXPECT_EQ(zero.error(), core::IndicatorError::period_zero());

  auto over = Sma::create(core::MAX_PERIOD + 1);
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error(), core::IndicatorError::max_period());

  auto max = Sma::create(core::MAX_PERIOD);
  ASSERT_TRUE(max.has_value());
  EXPECT_EQ(max->warm_up(), core::MAX_PERIOD);
  // Nothing is reserved for the period up front, and one update holds at most 16 slots.
  EXPECT_EQ(max->allocated(), 0u);  // nothing up front
  EXPECT_EQ(max->update(1.0), std::nullopt);
  EXPECT_LE(max->allocated(), 16u);
}

TEST(Sma, StorageStopsGrowingOnceFull) {
  Sma s(5);
  for (int i = 0; i < 5; ++i) s.update(i);
  const auto cap = s.allocated();
  EXPECT_GE(cap, 5u);
  for (int i = 0; i < 200; ++i) s.update(i);
  // After five updates fill the window, another 200 leave the capacity unchanged.
  EXPECT_EQ(s.allocated(), cap);
}

}  // namespace
}  // namespace velmor::indicators
