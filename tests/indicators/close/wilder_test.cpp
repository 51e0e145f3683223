#include "indicators/close/wilder.hpp"

#include "core/indicator.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace velmor::indicators {
namespace wilder_test {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
using Opt = std::optional<double>;
constexpr Opt kNone = std::nullopt;

template <class Core>
std::vector<Opt> feed(Core& core, const std::vector<double>& xs) {
  std::vector<Opt> out;
  for (double x : xs) out.push_back(core.update(x));
  return out;
}

// Tenths formed as k * 0.1, as the cases below were found.
std::vector<double> tenths(std::initializer_list<int> ks) {
  std::vector<double> xs;
  for (int k : ks) xs.push_back(static_cast<double>(k) * 0.1);
  return xs;
}

std::vector<double> wavy_series(std::size_t len) {
  std::vector<double> xs;
  std::uint64_t s = 424242;
  for (std::size_t i = 0; i < len; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double u = static_cast<double>(s >> 11) * 0x1p-53;
    xs.push_back(100.0 + 5.0 * std::sin(static_cast<double>(i) * 0.3) + u);
  }
  return xs;
}

std::vector<double> with_non_finite(const std::vector<double>& clean) {
  std::vector<double> dirty;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if (i % 5 == 1) dirty.push_back(kNan);
    if (i % 8 == 3) dirty.push_back(i % 2 ? kInf : -kInf);
    dirty.push_back(clean[i]);
  }
  return dirty;
}

template <class Core>
std::vector<double> values(Core& core, const std::vector<double>& xs) {
  std::vector<double> out;
  for (double x : xs)
    if (auto v = core.update(x)) out.push_back(*v);
  return out;
}

TEST(Rsi, WorkedExamples) {
  struct Case {
    std::uint64_t n;
    std::vector<double> in;
    std::vector<Opt> want;
  };
  const Case cases[] = {
      {2, {1, 2, 3}, {kNone, kNone, 100.0}},
      {2, {5, 5, 5}, {kNone, kNone, 50.0}},
      {2, {3, 2, 1}, {kNone, kNone, 0.0}},
      // Seed averages gain 1, loss 0.5; then fma(1, 1, 2) * 0.5 and fma(0.5, 1, 0) * 0.5.
      {2, {1, 3, 2, 4}, {kNone, kNone, 100.0 / 1.5, 150.0 / 1.75}},
      {2, {1, kNan, 3, kInf, 2, 4}, {kNone, kNone, kNone, kNone, 100.0 / 1.5, 150.0 / 1.75}},
      {1, {2, 4, 1}, {kNone, 100.0, 0.0}},
  };
  for (const auto& c : cases) {
    Rsi r(c.n);
    EXPECT_EQ(feed(r, c.in), c.want) << "n=" << c.n;
    EXPECT_EQ(r.last_value(), c.want.back());
  }
}

// With n = 4 the weight 3 makes a * 3 + g round twice unless fused; this
// series shows the difference in the second smoothed value.
TEST(Rsi, SmoothingIsOneFusedMultiplyAdd) {
  Rsi r(4);
  const auto got = values(r, tenths({1, 11, 15, 3, 16, 2, 19}));
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 69.230769230769226);
  EXPECT_EQ(got[1], 46.820809248554909);  // separately rounded: 46.820809248554916
  EXPECT_EQ(got[2], 65.107458912768649);
}

TEST(Rsi, NonFiniteInputsLeaveNoTrace) {
  const auto clean = wavy_series(120);
  for (std::uint64_t n : {1u, 3u, 14u}) {
    Rsi a(n), b(n);
    EXPECT_EQ(values(a, clean), values(b, with_non_finite(clean))) << "n=" << n;
  }
}

TEST(RviVolatility, WorkedExamples) {
  RviVolatility flat(2);
  EXPECT_EQ(feed(flat, {4, 4, 4, 4, kNan, 4}), (std::vector<Opt>{kNone, kNone, 50.0, 50.0, kNone, 50.0}));

  // n = 2: the deviation of two values is half their distance. Up bars at
  // inputs 2 and 3 seed the up average (0.5 + 1) / 2 and no down average.
  RviVolatility r(2);
  EXPECT_EQ(feed(r, {1, 2, 4}), (std::vector<Opt>{kNone, kNone, 100.0}));
  // Input 4 falls: down 0.5; up = fma(0.75, 1, 0) / 2, down = fma(0, 1, 0.5) / 2.
  EXPECT_EQ(r.update(3.0), (0.375 * 100.0) / (0.25 + 0.375));
  EXPECT_EQ(r.last_value(), (0.375 * 100.0) / (0.25 + 0.375));
}

// The window is re-centred on its exact mean with every n-th accepted input
// and keeps its shift in between.
TEST(RviVolatility, RecentringSchedule) {
  const auto xs = wavy_series(60);
  for (std::uint64_t n : {2u, 3u, 7u}) {
    RviVolatility r(n);
    std::deque<double> win;
    double shift = xs[0];
    for (std::size_t i = 0; i < xs.size(); ++i) {
      r.update(kNan);
      r.update(xs[i]);
      win.push_back(xs[i]);
      if (win.size() > n) win.pop_front();
      if ((i + 1) % n == 0) {
        double sum = 0.0;
        for (double v : win) sum = sum + v;
        shift = sum / static_cast<double>(n);
        double s1 = 0.0, s2 = 0.0;
        for (double v : win) s1 = s1 + (v - shift), s2 = s2 + (v - shift) * (v - shift);
        EXPECT_EQ(r.window().s1(), s1) << "n=" << n << " input " << i + 1;
        EXPECT_EQ(r.window().s2(), s2) << "n=" << n << " input " << i + 1;
      }
      EXPECT_EQ(r.window().shift(), shift) << "n=" << n << " input " << i + 1;
    }
  }
}

// With n = 4 the weight 3 is inexact to apply; this series shows the fused
// step in the third value.
TEST(RviVolatility, SmoothingIsOneFusedMultiplyAddAndDivision) {
  RviVolatility r(4);
  const auto got = values(r, tenths({16, 11, 16, 13, 14, 18, 13, 4, 0}));
  ASSERT_EQ(got.size(), 3u);  // first value with input 2n - 1 = 7
  EXPECT_EQ(got[0], 47.091988055616582);
  EXPECT_EQ(got[1], 25.276917669826709);
  EXPECT_EQ(got[2], 13.594756713571176);  // separately rounded: 13.594756713571179
}

TEST(RviVolatility, NonFiniteInputsLeaveNoTrace) {
  const auto clean = wavy_series(150);
  for (std::uint64_t n : {2u, 5u, 10u}) {
    RviVolatility a(n), b(n);
    const auto va = values(a, clean);
    EXPECT_EQ(va, values(b, with_non_finite(clean))) << "n=" << n;
    EXPECT_EQ(va.size(), clean.size() - (2 * n - 2)) << "n=" << n;
  }
}

TEST(RviVolatility, GrowsStorageWithInputs) {
  RviVolatility r(core::MAX_PERIOD);
  EXPECT_EQ(r.window().allocated(), 0u);
  EXPECT_EQ(r.update(1.0), kNone);
  EXPECT_LE(r.window().allocated(), 16u);
}

}  // namespace
}  // namespace velmor::indicators
