#include "indicators/candle/opening_range.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace opening_range_test {

using namespace testing;
using Error = core::IndicatorError;

Built initial(std::uint64_t n) { return {"InitialBalance", {U(n)}}; }
Built opening(std::uint64_t n) { return {"OpeningRange", {U(n)}}; }

core::Candle hlc(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }

std::vector<Outputs> lists(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  std::vector<Outputs> out;
  if (!a) return out;
  for (const auto& s : run(**a, cs)) {
    EXPECT_TRUE(s.value.has_value());
    if (s.value) {
      EXPECT_TRUE(same(s.value, s.outputs.at(0).second));
    }
    out.push_back(s.outputs);
  }
  return out;
}

TEST(OpeningRange, ConstructionChecksInOrder) {
  for (auto f : {&initial, &opening}) {
    expect_refused({f(0), Error::period_zero()});
    expect_refused({f(kMax + 1), Error::max_period()});
    expect_refused({f(kHuge), Error::max_period()});
    EXPECT_EQ(construct(f(kMax + 1)).error().display(), "invalid period: "
              "period exceeds the maximum supported window length (see MAX_PERIOD)");
    expect_warm_up({f(kMax), 1});
    expect_warm_up({f(1), 1});
  }
}

// Running extremes over the first three candles, then held; the distance
// from the middle keeps following the close.
TEST(OpeningRange, RangeOfTheFirstNCandles) {
  const Candles cs = {hlc(10, 8, 9), hlc(12, 9, 11), hlc(11, 7, 8), hlc(20, 1, 15), hlc(10, 5, 9.5), hlc(10, 9, 9)};
  const auto ib = lists(initial(3), cs);
  const auto orng = lists(opening(3), cs);
  const double hi[] = {10, 12, 12, 12, 12, 12};
  const double lo[] = {8, 8, 7, 7, 7, 7};
  for (std::size_t i = 0; i < cs.size(); ++i) {
    EXPECT_TRUE(same_outputs(ib[i], {{"high", hi[i]}, {"low", lo[i]}})) << i;
    const double mid = (lo[i] + hi[i]) * 0.5;
    EXPECT_TRUE(same_outputs(orng[i], {{"high", hi[i]}, {"low", lo[i]}, {"breakout_distance", cs[i].close - mid}})) << i;
  }
  // Above the middle 9.5, below it, at it.
  EXPECT_GT(orng[3][2].second, 0.0);
  EXPECT_LT(orng[5][2].second, 0.0);
  EXPECT_EQ(orng[4][2].second, 0.0);
  // n = 1: the first candle's range for the whole run.
  for (const auto& l : lists(initial(1), cs)) EXPECT_TRUE(same_outputs(l, {{"high", 10.0}, {"low", 8.0}}));
}

// Extremes near the largest double: the middle is halved before it is
// added, so it stays finite.
TEST(OpeningRange, MiddleOfAHugeRange) {
  const double big = std::numeric_limits<double>::max();
  const auto l = lists(opening(2), {hlc(big, -big, 0.0), hlc(big, 1.0, 5.0)});
  EXPECT_TRUE(same_outputs(l[1], {{"high", big}, {"low", -big}, {"breakout_distance", 5.0 - (-big * 0.5 + big * 0.5)}}));
  EXPECT_EQ(l[1][2].second, 5.0);
}

}  // namespace
}  // namespace velmor::indicators
