/*
 * Tests the free price-profile helpers (bin index, point of control, value area, size check) and
 * the PriceProfile window. PriceProfile takes a period and a bin count; step returns true once the
 * window is full, after which price_range, width and the two histograms are read for that window.
 * The histogram buffers are reused as bars slide out.
 */
#include "indicators/framework/price_profile.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "core/indicator.hpp"

namespace velmor::indicators {
namespace price_profile_test {

using Error = core::IndicatorError;
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Only high, low and volume vary; the other fields are 0 or the low.
core::Candle bar(double high, double low, double volume) { return {0, low, high, low, low, volume}; }

TEST(PriceProfile, BinIndexSaturatesAtBothEnds) {
  struct Case {
    double price, ll, width;
    std::size_t bins, want;
  };
  // The bin is the offset from the low over the width, clamped to bins - 1; NaN, a negative offset
  // and 0 / 0 all land in bin 0. For example 2.5 / 1.0 gives bin 2, while 4.0 / 1.0 would be 4 and
  // clamps to 3.
  const std::vector<Case> cases = {
      {0.0, 0.0, 1.0, 4, 0},
      {2.5, 0.0, 1.0, 4, 2},
      {4.0, 0.0, 1.0, 4, 3},      // the greatest high maps to bins: last bin
      {-1.0, 0.0, 1.0, 4, 0},     // below the low counts as 0
      {1.0, 0.0, 0.0, 4, 3},      // a width that underflowed to 0
      {0.0, 0.0, 0.0, 4, 0},      // 0 / 0
      {kInf, 0.0, kInf, 4, 0},    // an overflowed range: inf / inf
      {kNan, 0.0, 1.0, 4, 0},
      {1e300, 0.0, 1e-300, 4, 3},
      {0.7, 0.1, (0.7 - 0.1) / 3.0, 3, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profile_bin_index(c.price, c.ll, c.width, c.bins), c.want) << c.price << " " << c.width;
}

TEST(PriceProfile, PointOfControlAndValueArea) {
  // Of equal peaks the first one wins, and an all-zero histogram gives bin 0.
  const std::array<double, 4> two_peaks = {2.0, 5.0, 5.0, 1.0};
  EXPECT_EQ(point_of_control(two_peaks), 1U);
  const std::array<double, 3> zeros = {0.0, 0.0, 0.0};
  EXPECT_EQ(point_of_control(zeros), 0U);

  struct Case {
    std::vector<double> histogram;
    double pct;
    std::size_t lo, hi;
  };
  // First case: the total is 20, so the target is 14; starting at bin 2 with 10, the neighbours 4
  // and 4 tie, bin 3 is taken and 14 stops the growth.
  const std::vector<Case> cases = {
      {{1.0, 4.0, 10.0, 4.0, 1.0}, 0.7, 2, 3},  // tie grows upward; 14 reaches the target
      {{5.0, 5.0}, 0.5, 0, 0},                  // acc equal to the target stops
      {{3.0, 4.0, 4.0, 1.0}, 0.7, 0, 2},
      {{1.0, 0.0, 0.0, 9.0}, 1.0, 0, 3},        // the whole volume needs every bin
      {{0.0, 0.0, 0.0}, 1.0, 0, 0},             // target 0 is never above 0
      {{7.0}, 1.0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto [lo, hi] = grow_value_area(c.histogram, point_of_control(c.histogram), c.pct);
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
}

TEST(PriceProfile, HistogramsFromTheWindow) {
  // A 3-bar window spread over 4 bins.
  PriceProfile p(3, 4);
  EXPECT_FALSE(p.step(bar(0.5, 0.0, 3.0)));
  EXPECT_FALSE(p.step(bar(4.0, 3.5, 0.0)));  // no volume, but it sets the high
  EXPECT_TRUE(p.step(bar(2.5, 1.5, 8.0)));
  const auto [ll, hh] = p.price_range();
  EXPECT_EQ(ll, 0.0);
  EXPECT_EQ(hh, 4.0);
  const double width = p.width(hh - ll);
  const auto v = p.volume_histogram(ll, width);
  // Range 0 to 4 gives width 1: the first bar puts 3 in bin 0, the third splits 8 over bins 1 and
  // 2. TPO counts one touch per bin, the zero-volume bar giving bin 3.
  EXPECT_EQ(std::vector<double>(v.begin(), v.end()), (std::vector<double>{3.0, 4.0, 4.0, 0.0}));
  const auto t = p.tpo_histogram(ll, width);
  EXPECT_EQ(std::vector<std::uint32_t>(t.begin(), t.end()), (std::vector<std::uint32_t>{1, 1, 1, 1}));
  // The oldest leaves; the buffers are reused, not grown.
  const std::size_t held = p.histogram_allocated();
  // The first bar leaves, so the low becomes 1.5 and the width 2.5 / 4; the two remaining 1.5 to
  // 2.5 bars put their 10 over bins 0 and 1.
  EXPECT_TRUE(p.step(bar(2.5, 1.5, 2.0)));
  const auto [ll2, hh2] = p.price_range();
  EXPECT_EQ(ll2, 1.5);
  const auto v2 = p.volume_histogram(ll2, p.width(hh2 - ll2));
  EXPECT_EQ(std::vector<double>(v2.begin(), v2.end()), (std::vector<double>{5.0, 5.0, 0.0, 0.0}));
  EXPECT_EQ(p.histogram_allocated(), held);
}

TEST(PriceProfile, SizesAreBounded) {
  EXPECT_TRUE(check_profile_size(core::MAX_PERIOD, 16));
  EXPECT_EQ(check_profile_size(core::MAX_PERIOD, 17).error(), Error::max_period());
  EXPECT_EQ(check_profile_size(core::MAX_PERIOD + 1, 1).error(), Error::max_period());
  EXPECT_EQ(check_profile_size(1, core::MAX_PERIOD + 1).error(), Error::max_period());
  // The largest possible sizes are refused too.
  EXPECT_EQ(check_profile_size(~0ULL, ~0ULL).error(), Error::max_period());
  PriceProfile p(core::MAX_PERIOD, 16);
  // A full-size profile allocates nothing until bars arrive.
  EXPECT_EQ(p.window().allocated(), 0U);
  EXPECT_EQ(p.histogram_allocated(), 0U);
}

}  // namespace
}  // namespace velmor::indicators
