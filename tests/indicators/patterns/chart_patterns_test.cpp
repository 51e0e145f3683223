/*
 * Checks the eight swing-based chart pattern indicators, each built by name with no parameters.
 * Every test feeds candles through values_through and reads one optional value per candle: no
 * value until the indicator can judge, then 0 for no pattern or +1 or -1 for a code. The tests
 * cover warm-up length, a steady rise that never gives any value, an alternating double top and
 * bottom, a table of found and not-found swing paths backed by the shared forming runs, and the
 * tolerance swing_equal applies.
 */
#include "indicators/patterns/chart_patterns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace chart_patterns_test {

using namespace testing;

const Built kDouble{"DoubleTopBottom", {}};
const Built kTriple{"TripleTopBottom", {}};
const Built kHead{"HeadAndShoulders", {}};
const Built kCup{"CupAndHandle", {}};
const Built kFlag{"FlagPennant", {}};
const Built kWedge{"Wedge", {}};
const Built kTriangle{"Triangle", {}};
const Built kRectangle{"RectangleRange", {}};

TEST(ChartPatterns, WarmUps) {
  // Each type is paired with the warm-up expect_warm_up checks, and the loop below also requires
  // the first value on widened random candles to come no earlier than that.
  const std::vector<WarmUpCase> cases = {{kDouble, 4}, {kTriple, 6},   {kHead, 6},      {kCup, 5},
                                         {kFlag, 4},   {kWedge, 5},    {kTriangle, 5},  {kRectangle, 5}};
  for (const auto& c : cases) {
    expect_warm_up(c);
    // Swings of 5 % on candles around 100 wander widely enough.
    Candles wide;
    for (const auto& k : rough_candles(150)) {
      core::Candle w = k;
      // Scaling the high up and the low down by 4 % stretches each bar around its old range: a bar
      // with high 101 and low 99 becomes 105.04 to 95.04.
      w.high = k.high * 1.04;
      w.low = k.low * 0.96;
      wide.push_back(w);
    }
    const Values v = values_through(c.built, wide);
    // Starting at v.size() means a series that never gives a value passes the check below.
    std::size_t first = v.size();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i]) {
        first = i;
        break;
      }
    // The value at index first belongs to candle first + 1, so with warm-up 4 the earliest index
    // allowed is 3.
    EXPECT_GE(first + 1, c.warm_up) << c.built.name;
  }
}

TEST(ChartPatterns, SteadyRiseNeverConfirms) {
  std::vector<double> path;
  for (int i = 0; i < 40; ++i) path.push_back(100.0 + 3.0 * i);
  // Every candle, not only the last, must give no value at all, not even 0.
  for (const Built& b : {kDouble, kTriple, kHead, kCup, kFlag, kWedge, kTriangle, kRectangle})
    for (const auto& v : values_through(b, swing_path(path))) EXPECT_FALSE(v.has_value()) << b.name;
}

// Bars alternating 105 and 99: each confirms a swing, and from the third
// point on every one is a double top (-1) or a double bottom (+1). The same
// with each bar spanning 99 to 105.
TEST(DoubleTopBottom, AlternatingSwings) {
  std::vector<double> path;
  for (int i = 0; i < 8; ++i) path.push_back(i % 2 ? 99.0 : 105.0);
  const Values want = {std::nullopt, std::nullopt, std::nullopt, -1.0, 1.0, -1.0, 1.0, -1.0};
  expect_same_values(values_through(kDouble, swing_path(path)), want, "flat bars");
  expect_same_values(values_through(kDouble, Candles(8, hl(102, 105, 99))), want, "wide bars");
}

TEST(ChartPatterns, FoundAndNotFound) {
  // Each case is a name, a type, swing prices oldest first and the code on the last candle; the
  // pair of tops at 103 and 103.2 straddles the same 3 % line the swing_equal checks below draw.
  const std::vector<SwingCase> cases = {
      {"tops 3 apart at 103 are equal", kDouble, {100, 90, 103, 80}, -1.0},
      {"tops 100 and 103.2 differ", kDouble, {100, 90, 103.2, 80}, 0.0},
      {"extending the move after a pattern", kDouble, {100, 90, 101, 80, 75}, 0.0},
      {"third top too high", kTriple, {100, 90, 101, 90, 110, 80}, 0.0},
      {"head equal to the left shoulder", kHead, {100, 90, 100, 91, 101, 80}, 0.0},
      {"necklines apart", kHead, {100, 80, 120, 91, 101, 70}, 0.0},
      {"rims apart", kCup, {100, 70, 110, 90, 100}, 0.0},
      {"retrace of exactly half the pole", kFlag, {120, 100, 150, 125, 150}, 0.0},
      {"parallel channel", kWedge, {130, 100, 120, 110, 130, 110}, 0.0},
      {"symmetrical triangle ending low", kTriangle, {130, 100, 120, 110, 120}, 1.0},
      {"symmetrical triangle ending high", kTriangle, {140, 100, 130, 110, 120, 100}, -1.0},
      {"flat highs, flat lows", kTriangle, {120, 100, 121, 101, 120}, 0.0},
      {"highs apart", kRectangle, {120, 100, 130, 101, 120}, 0.0},
  };
  for (const auto& c : cases) expect_swing_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kDouble, kTriple, kHead, kCup, kFlag, kWedge, kTriangle, kRectangle});
}

TEST(ChartPatterns, SwingEqualityHasAFloor) {
  // Zero equals zero of either sign, yet 1e-300 differs from 0; at 100 the 3 % tolerance admits
  // 103 but not 103.2.
  EXPECT_TRUE(swing_equal(0.0, 0.0, 0.03));
  EXPECT_TRUE(swing_equal(0.0, -0.0, 0.03));
  EXPECT_FALSE(swing_equal(0.0, 1e-300, 0.03));
  EXPECT_TRUE(swing_equal(100.0, 103.0, 0.03));
  EXPECT_FALSE(swing_equal(100.0, 103.2, 0.03));
}

}  // namespace
}  // namespace velmor::indicators
