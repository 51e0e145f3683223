#include "indicators/framework/high_low_window.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"

namespace velmor::indicators {
namespace high_low_window_test {

using namespace testing;

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// The last n of (high, low) scanned from the oldest, a later equal value
// replacing an earlier one: extremes, their ages and signed zeros alike.
struct Scan {
  double hh, ll;
  std::uint64_t hh_age, ll_age;
};
Scan scan(const Candles& seen, std::size_t n) {
  Scan s{-kInf, kInf, 0, 0};
  for (std::size_t i = seen.size() - n; i < seen.size(); ++i) {
    if (seen[i].high >= s.hh) s = {seen[i].high, s.ll, seen.size() - 1 - i, s.ll_age};
    if (seen[i].low <= s.ll) s = {s.hh, seen[i].low, s.hh_age, seen.size() - 1 - i};
  }
  return s;
}

// Whole-number prices with ties everywhere, and a stretch of signed zeros.
Candles series() {
  Candles cs = coarse(500);
  for (std::size_t i = 200; i < 260; ++i) {
    const double z = (i * 7) % 3 == 0 ? -0.0 : 0.0;
    cs[i] = {0, 0.0, z, (i % 2) ? -0.0 : 0.0, 0.0, 1.0};
  }
  return cs;
}

TEST(HighLowWindow, MatchesAScanForEveryLength) {
  const Candles cs = series();
  for (std::size_t n : {1U, 2U, 3U, 7U, 16U, 61U, 499U, 500U}) {
    HighLowWindow w(n);
    HighLowAges a(n);
    Candles seen;
    for (const auto& c : cs) {
      seen.push_back(c);
      w.push(c.high, c.low);
      a.push(c.high, c.low);
      ASSERT_EQ(w.full(), seen.size() >= n);
      ASSERT_EQ(a.full(), seen.size() >= n);
      if (seen.size() < n) continue;
      const Scan s = scan(seen, n);
      ASSERT_EQ(bits(w.highest()), bits(s.hh)) << n << " at " << seen.size();
      ASSERT_EQ(bits(w.lowest()), bits(s.ll)) << n << " at " << seen.size();
      ASSERT_EQ(bits(a.highest()), bits(s.hh)) << n << " at " << seen.size();
      ASSERT_EQ(bits(a.lowest()), bits(s.ll)) << n << " at " << seen.size();
      ASSERT_EQ(a.highest_age(), s.hh_age) << n << " at " << seen.size();
      ASSERT_EQ(a.lowest_age(), s.ll_age) << n << " at " << seen.size();
    }
  }
}

// Nothing is set aside for a long window; storage follows the values and
// stops growing once the window has filled.
TEST(HighLowWindow, StorageGrowsWithTheValues) {
  HighLowWindow w(std::uint64_t{1} << 24);
  HighLowAges a(std::uint64_t{1} << 24);
  EXPECT_EQ(w.allocated(), 0U);
  EXPECT_EQ(a.allocated(), 0U);
  for (int i = 0; i < 100; ++i) {
    w.push(i, -i);
    a.push(i, -i);
  }
  EXPECT_LE(w.allocated(), 4U * 128U);
  EXPECT_LE(a.allocated(), 4U * 128U);
  HighLowWindow small(5);
  const Candles cs = rough_candles(50);
  for (std::size_t i = 0; i < 10; ++i) small.push(cs[i].high, cs[i].low);
  const std::size_t settled = small.allocated();
  for (const auto& c : cs) small.push(c.high, c.low);
  EXPECT_EQ(small.allocated(), settled);
}

}  // namespace
}  // namespace velmor::indicators
