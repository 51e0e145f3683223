/*
 * Compares WindowExtremes against a brute-force scan of the last n values, bit for bit, on a
 * stream rich in ties, signed zeros, NaN and infinities. NaN is skipped by both, and a window
 * holding only NaN reports -inf as max and inf as min. A period at the uint64 maximum never
 * evicts.
 */
#include "indicators/framework/window_extremes.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/numeric.hpp"

namespace velmor::indicators {
namespace window_extremes_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// The reference: a scan from the oldest of the last n values.
void scan(const std::vector<double>& xs, std::size_t end, std::size_t n, double& hi, double& lo) {
  // Starting from the opposite infinities, a window of only NaN leaves them unchanged.
  hi = -kInf;
  lo = kInf;
  // Before n values have come, the scan starts at index 0.
  for (std::size_t i = end > n ? end - n : 0; i < end; ++i) {
    hi = core::nan_max(hi, xs[i]);
    lo = core::nan_min(lo, xs[i]);
  }
}

TEST(WindowExtremes, MatchesAScanBitForBit) {
  // Few distinct values, so ties (and +0 against -0) are frequent.
  const std::vector<double> palette = {0.0, -0.0, 1.0, -1.0, 2.5, kNan, kInf, -kInf, 1.0, 0.0};
  std::uint64_t s = 7;
  std::vector<double> xs;
  for (int i = 0; i < 3000; ++i) {
    // A linear congruential step; the upper bits pick the palette entry.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    xs.push_back(palette[(s >> 33) % palette.size()]);
  }
  for (std::size_t n : {1u, 2u, 3u, 7u, 64u, 500u}) {
    WindowExtremes w(n);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      w.push(xs[i]);
      double hi = 0.0;
      double lo = 0.0;
      scan(xs, i + 1, n, hi, lo);
      ASSERT_EQ(bits(w.max()), bits(hi)) << "n " << n << " at " << i;
      ASSERT_EQ(bits(w.min()), bits(lo)) << "n " << n << " at " << i;
    }
    // pushed counts every value, NaN included.
    EXPECT_EQ(w.pushed(), xs.size());
  }
}

TEST(WindowExtremes, OnlyNanMeansNoExtremes) {
  WindowExtremes w(2);
  w.push(5.0);
  w.push(kNan);
  EXPECT_EQ(w.max(), 5.0);
  w.push(kNan);
  // Once 5.0 has left and only NaNs remain, the extremes fall back to the infinities.
  EXPECT_EQ(w.max(), -kInf);
  EXPECT_EQ(w.min(), kInf);
}

TEST(WindowExtremes, UnboundedWindow) {
  // The period can never be reached, so every value stays.
  WindowExtremes w(std::numeric_limits<std::uint64_t>::max());
  for (double x : {3.0, 1.0, 4.0, 1.0, 5.0}) w.push(x);
  EXPECT_EQ(w.max(), 5.0);
  EXPECT_EQ(w.min(), 1.0);
}

}  // namespace
}  // namespace velmor::indicators
