#include "indicators/framework/pair_moments.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace pair_moments_test {

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

// Each leg of the pair core follows the one-series core bit for bit, through
// the re-centrings every period pushes on a large drifting level.
TEST(PairMoments, EachLegMatchesTheSeriesCore) {
  for (std::uint64_t n : {2U, 3U, 7U, 20U}) {
    PairMoments pm(n);
    SeriesMoments mx(n);
    SeriesMoments my(n);
    const auto xs = testing::wavy(300, 1e6);
    const auto ys = testing::wavy(300 + 5, 50.0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const double x = xs[i] + static_cast<double>(i) * 37.5;
      const double y = ys[i + 5];
      ASSERT_EQ(pm.push(x, y), i + 1 >= n);
      mx.push(x);
      my.push(y);
      if (!pm.full()) continue;
      ASSERT_EQ(bits(pm.mean_x()), bits(mx.mean())) << n << " at " << i;
      ASSERT_EQ(bits(pm.mean_y()), bits(my.mean())) << n << " at " << i;
      ASSERT_EQ(bits(pm.var_x()), bits(mx.variance())) << n << " at " << i;
      ASSERT_EQ(bits(pm.var_y()), bits(my.variance())) << n << " at " << i;
    }
  }
}

// A pair seen twice has covariance equal to its variance, and the
// correlation of a leg with itself is clamped at 1.
TEST(PairMoments, CovarianceOfALegWithItself) {
  PairMoments pm(5);
  for (double x : testing::wavy(40, 1e4)) {
    if (!pm.push(x, x)) continue;
    EXPECT_EQ(bits(pm.cov()), bits(pm.var_x()));
    EXPECT_LE(pm.correlation(), 1.0);
  }
}

TEST(PairMoments, PreviousPairHandsBackTheStoredPair) {
  PreviousPair p;
  EXPECT_FALSE(p.exchange(1.0, 2.0));
  const auto a = p.exchange(3.0, 4.0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->x, 1.0);
  EXPECT_EQ(a->y, 2.0);
  EXPECT_EQ(p.exchange(5.0, 6.0)->x, 3.0);
}

}  // namespace
}  // namespace velmor::indicators
