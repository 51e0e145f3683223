#include "indicators/framework/sorted_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/numeric.hpp"
#include "indicators/framework/sorted_deviation.hpp"

namespace velmor::indicators {
namespace sorted_window_test {

std::vector<std::uint64_t> bits(std::span<const double> xs) {
  std::vector<std::uint64_t> out;
  for (double x : xs) out.push_back(std::bit_cast<std::uint64_t>(x));
  return out;
}

// Random pushes from a small pool (duplicates, both zeros, both NaNs,
// infinities, a subnormal) through every eviction: the sorted list is
// always a stable sort of the window by the total-order key.
TEST(SortedWindow, MatchesAStableSortOfTheWindow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> pool = {1.0, -1.0, 0.0, -0.0, nan, -nan, inf, -inf, 2.5, 2.5, 4.9e-324, -3.0, 7.0};
  std::uint64_t s = 0x853c49e6748fea9bULL;
  const auto next = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 33;
  };
  for (std::uint64_t n : {1, 2, 3, 5, 8, 13, 40}) {
    SortedWindow w(n);
    for (int i = 0; i < 600; ++i) {
      const double x = pool[next() % pool.size()];
      EXPECT_EQ(w.push(x), static_cast<std::uint64_t>(i) + 1 >= n);
      std::vector<double> want;
      w.window().for_each([&want](double v) { want.push_back(v); });
      std::stable_sort(want.begin(), want.end(), core::TotalLess{});
      ASSERT_EQ(bits(w.sorted()), bits(want)) << "n " << n << " push " << i;
    }
    // A rebuilt order is the same list.
    std::vector<std::uint64_t> kept = bits(w.sorted());
    w.rebuild_order();
    EXPECT_EQ(bits(w.sorted()), kept);
  }
}

TEST(SortedWindow, ZerosAreDistinctEntriesAndEvictionTakesOneCopy) {
  SortedWindow w(4);
  for (double x : {0.0, -0.0, 3.0, 3.0}) w.push(x);
  EXPECT_EQ(bits(w.sorted()), bits(std::vector<double>{-0.0, 0.0, 3.0, 3.0}));
  w.push(-0.0);  // +0.0 leaves, the new -0.0 goes before the old one's twin
  EXPECT_EQ(bits(w.sorted()), bits(std::vector<double>{-0.0, -0.0, 3.0, 3.0}));
  w.push(1.0);  // the old -0.0 leaves: exactly one copy
  EXPECT_EQ(bits(w.sorted()), bits(std::vector<double>{-0.0, 1.0, 3.0, 3.0}));
  w.push(5.0);  // one 3.0 leaves
  EXPECT_EQ(bits(w.sorted()), bits(std::vector<double>{-0.0, 1.0, 3.0, 5.0}));
}

TEST(SortedWindow, QuantileAndMedian) {
  const std::vector<double> five = {1.0, 2.0, 4.0, 8.0, 16.0};
  EXPECT_EQ(window_quantile(five, 0.25), 2.0);  // exactly s1
  EXPECT_EQ(window_quantile(five, 0.0), 1.0);
  EXPECT_EQ(window_quantile(five, 1.0), 16.0);
  EXPECT_EQ(window_quantile(five, 0.3), (4.0 - 2.0) * (0.3 * 4.0 - 1.0) + 2.0);
  const std::vector<double> four = {1.0, 2.0, 3.0, 4.0};
  EXPECT_EQ(window_quantile(four, 0.5), 2.5);
  EXPECT_EQ(window_quantile(four, 0.75) - window_quantile(four, 0.25), 1.5);
  EXPECT_EQ(window_quantile(std::vector<double>{7.0}, 0.4), 7.0);
  EXPECT_EQ(window_quantile(std::vector<double>{7.0}, 1.0), 7.0);
  // A negative zero q reads as 0.
  EXPECT_EQ(window_quantile(five, -0.0), 1.0);

  EXPECT_EQ(window_median(five), 4.0);
  EXPECT_EQ(window_median(four), 2.5);
  // The two middle values would overflow when added.
  EXPECT_EQ(window_median(std::vector<double>{1e308, 1.5e308}), 1e308 * 0.5 + 1.5e308 * 0.5);

  SortedWindow w(3);
  for (double x : {9.0, 1.0, 5.0, 3.0}) w.push(x);
  EXPECT_EQ(w.median(), 3.0);
  EXPECT_EQ(w.quantile(1.0), 5.0);
}

// The bisection picks exactly the entries of the merged deviation list, for
// every rank, centre and run of duplicates.
TEST(SortedWindow, NthDeviationIsTheMergedListEntry) {
  std::uint64_t s = 0x2545F4914F6CDD1DULL;
  const auto next = [&s] {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return s >> 33;
  };
  std::vector<double> merged;
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<double> v(1 + next() % 12);
    for (double& x : v) x = static_cast<double>(next() % 7) * 0.3 - 0.9;
    if (trial % 5 == 0) v[0] = -0.0;
    std::sort(v.begin(), v.end(), core::TotalLess{});
    for (double centre : {window_median(v), v.front(), v.back(), 0.0, -5.0, 5.0, v[v.size() / 2] + 0.1}) {
      sorted_abs_deviations(v, centre, merged);
      for (std::size_t k = 0; k < v.size(); ++k)
        ASSERT_EQ(std::bit_cast<std::uint64_t>(nth_abs_deviation(v, centre, k)),
                  std::bit_cast<std::uint64_t>(merged[k]))
            << "trial " << trial << " k " << k;
      EXPECT_EQ(std::bit_cast<std::uint64_t>(median_abs_deviation(v, centre)),
                std::bit_cast<std::uint64_t>(window_median(merged)));
    }
  }
}

TEST(SortedWindow, ConstructorChecks) {
  EXPECT_EQ(SortedWindow::create(0).error(), core::IndicatorError::period_zero());
  EXPECT_EQ(SortedWindow::create(core::MAX_PERIOD + 1).error(), core::IndicatorError::max_period());
  auto w = SortedWindow::create(core::MAX_PERIOD);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->period(), core::MAX_PERIOD);
  EXPECT_EQ(w->window().allocated(), 0u);  // nothing until values arrive
}

}  // namespace
}  // namespace velmor::indicators
