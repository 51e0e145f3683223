#include "indicators/patterns/candle_pattern.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/pattern_fixture.hpp"

namespace velmor::indicators {
namespace candle_pattern_test {

using namespace testing;
using namespace pattern;

// Reports which candles it was shown: the closes, oldest first, as digits.
template <std::size_t K>
struct Probe {
  static constexpr std::size_t candles = K;
  template <class... B>
  static double judge(const B&... bars) {
    double v = 0.0;
    ((v = v * 10.0 + bars.c), ...);
    return v;
  }
};

// Nine candles, so that the history wraps round several times.
TEST(CandlePattern, JudgesTheLastKValidCandlesOldestFirst) {
  Candles cs;
  for (int i = 1; i <= 9; ++i) cs.push_back(flat(i));
  struct Case {
    Built built;
    std::uint64_t k;
  };
  const std::vector<Case> cases = {
      {{"one", {}, &build<CandlePattern<Probe<1>>>}, 1},   {{"two", {}, &build<CandlePattern<Probe<2>>>}, 2},
      {{"three", {}, &build<CandlePattern<Probe<3>>>}, 3}, {{"four", {}, &build<CandlePattern<Probe<4>>>}, 4},
      {{"five", {}, &build<CandlePattern<Probe<5>>>}, 5},
  };
  for (const auto& c : cases) {
    auto a = make(c.built);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), c.k) << c.built.name;
    // The closes of the last k candles as digits: 123, 234, ... for k = 3.
    Values want;
    for (std::uint64_t n = 1; n <= 9; ++n) {
      if (n < c.k) {
        want.push_back(std::nullopt);
        continue;
      }
      double v = 0.0;
      for (std::uint64_t d = n + 1 - c.k; d <= n; ++d) v = v * 10.0 + static_cast<double>(d);
      want.push_back(v);
    }
    EXPECT_EQ(values_of(run(**a, cs)), want) << c.built.name;
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

// An invalid candle between valid ones is not stored: the pattern spans the
// valid candles on both sides as if they were adjacent.
TEST(CandlePattern, InvalidCandleIsSkipped) {
  auto a = make({"three", {}, &build<CandlePattern<Probe<3>>>});
  ASSERT_TRUE(a);
  Candles cs = {K(1, 1, 1, 1), K(2, 2, 2, 2)};
  for (const auto& bad : broken_variants(K(7, 8, 6, 7))) cs.push_back(bad);
  cs.push_back(K(3, 3, 3, 3));
  const Values v = values_of(run(**a, cs));
  for (std::size_t i = 0; i + 1 < v.size(); ++i) EXPECT_FALSE(v[i].has_value()) << i;
  EXPECT_TRUE(same(v.back(), 123.0));
}

TEST(CandlePattern, MeasuresAndPriceMatch) {
  const Bar b = Bar::of(K(10, 14, 7, 11));
  EXPECT_EQ(b.range(), 7.0);
  EXPECT_EQ(b.body(), 1.0);
  EXPECT_EQ(Bar::of(K(11, 14, 7, 10)).body(), -1.0);
  EXPECT_EQ(b.body_size(), 1.0);
  EXPECT_EQ(b.upper(), 3.0);
  EXPECT_EQ(b.lower(), 3.0);
  EXPECT_FALSE(Bar::of(flat(3)).doji(0.1));  // no positive range
  // Relative to the larger price, with no floor: two zeros match, a zero
  // and the smallest subnormal do not.
  EXPECT_TRUE(prices_match(0.0, 0.0));
  EXPECT_FALSE(prices_match(0.0, 5e-324));
  EXPECT_TRUE(prices_match(100.0, 100.05));
  EXPECT_FALSE(prices_match(100.0, 100.2));
  EXPECT_TRUE(prices_match(-1e-300, -1.0005e-300));
  // Reflection swaps high and low and negates every price.
  const Bar m = mirror(b);
  EXPECT_EQ(m.o, -10.0);
  EXPECT_EQ(m.h, -7.0);
  EXPECT_EQ(m.l, -14.0);
  EXPECT_EQ(m.c, -11.0);
  EXPECT_EQ(m.upper(), b.lower());
}

}  // namespace
}  // namespace velmor::indicators
