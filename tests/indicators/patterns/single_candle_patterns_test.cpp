/*
 * Tests one-candle shape patterns, plus ShortLine and LongLine, which judge a candle's range
 * against the ranges of the five candles before it. Most shape cases miss a threshold by a little.
 * Others sit exactly on a bound and read 1.0, which shows that the bound is included. Every shape
 * must read 0.0 on a candle with no range. The range-line tests build their runs by hand and read
 * values by index, because their first value comes one candle after the warm-up they report.
 */
#include "indicators/patterns/single_candle_patterns.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace single_candle_patterns_test {

using namespace testing;

// Built with empty parameter lists; each name must be accepted by make.
const Built kDoji = parameterless("Doji");
const Built kLongLeggedDoji = parameterless("LongLeggedDoji");
const Built kHighWave = parameterless("HighWave");
const Built kRickshawMan = parameterless("RickshawMan");
const Built kDragonflyDoji = parameterless("DragonflyDoji");
const Built kGravestoneDoji = parameterless("GravestoneDoji");
const Built kTakuri = parameterless("Takuri");
const Built kHammer = parameterless("Hammer");
const Built kHangingMan = parameterless("HangingMan");
const Built kInvertedHammer = parameterless("InvertedHammer");
const Built kShootingStar = parameterless("ShootingStar");
const Built kSpinningTop = parameterless("SpinningTop");
const Built kMarubozu = parameterless("Marubozu");
const Built kOpeningMarubozu = parameterless("OpeningMarubozu");
const Built kClosingMarubozu = parameterless("ClosingMarubozu");
const Built kBeltHold = parameterless("BeltHold");

// All sixteen shapes that read a single candle. ShortLine and LongLine are left out because they
// need five earlier candles.
const std::vector<Built> kShapes = {kDoji,           kLongLeggedDoji, kHighWave,       kRickshawMan,
                                    kDragonflyDoji,  kGravestoneDoji, kTakuri,         kHammer,
                                    kHangingMan,     kInvertedHammer, kShootingStar,   kSpinningTop,
                                    kMarubozu,       kOpeningMarubozu, kClosingMarubozu, kBeltHold};

TEST(SingleCandlePatterns, BullishBearishAndAbsentShapes) {
  // Bounds traced: RickshawMan K(9, 15, 5, 9) has range 10 and a body centre at (9 - 5) / 10 =
  // 0.4, which reads 1.0, while 8.5 gives 0.35 and reads 0.0. OpeningMarubozu K(8, 16, 8, 13.6)
  // has a body of 5.6 out of a range of 8, exactly 0.7, and reads 1.0.
  const std::vector<PatternCase> cases = {
      {kDoji, {K(10, 12, 8, 11)}, 0.0, "body 1 of range 4"},
      {kLongLeggedDoji, {K(10, 14, 9, 10)}, 0.0, "lower shadow 1 of 5"},
      {kHighWave, {K(10, 12, 5, 11)}, 0.0, "upper shadow 1 of 7"},
      {kRickshawMan, {K(9, 15, 5, 9)}, 1.0, "body centre exactly at 0.4"},
      {kRickshawMan, {K(11, 15, 5, 11)}, 1.0, "body centre exactly at 0.6"},
      {kRickshawMan, {K(8.5, 15, 5, 8.5)}, 0.0, "body centre at 0.35"},
      {kDragonflyDoji, {K(10, 12, 8, 10)}, 0.0, "upper shadow 2 of 4"},
      {kGravestoneDoji, {K(10, 12, 8, 10)}, 0.0, "lower shadow 2 of 4"},
      {kTakuri, {K(10, 10.5, 2, 10)}, 0.0, "upper shadow 0.5 of 8.5"},
      {kDragonflyDoji, {K(10, 10.5, 2, 10)}, 1.0, "the same candle is a dragonfly"},
      {kHammer, {K(11, 11.5, 8, 10)}, 1.0, "bearish body, lower shadow 2 = twice the body"},
      {kHammer, {K(10, 11, 7, 10)}, 0.0, "no body"},
      {kHangingMan, {K(10, 12.5, 7, 11)}, 0.0, "upper shadow 1.5 above a body of 1"},
      {kShootingStar, {K(10, 14, 9, 10)}, 0.0, "no body"},
      {kInvertedHammer, {K(10, 12, 8, 11)}, 0.0, "upper shadow 1"},
      {kSpinningTop, {K(10, 14, 6, 10)}, 0.0, "no body"},
      {kSpinningTop, {K(10, 14, 9.5, 11)}, 0.0, "lower shadow 0.5"},
      {kMarubozu, {K(10, 11.5, 10, 11)}, 0.0, "upper shadow 0.5 of 1.5"},
      {kMarubozu, {K(10, 10, 9, 10)}, 0.0, "no body"},
      {kOpeningMarubozu, {K(8, 16, 8, 13.6)}, 1.0, "body exactly 0.7 of the range"},
      {kOpeningMarubozu, {K(10.5, 12, 10, 12)}, 0.0, "opens 0.5 above the low"},
      {kClosingMarubozu, {K(10, 11, 10, 10.8)}, 0.0, "opens at the low, closes below the high"},
      {kBeltHold, {K(10.5, 12, 10, 11.5)}, 0.0, "opens 0.5 above the low"},
      {kBeltHold, {K(10, 12, 10, 10.9)}, 0.0, "body below half the range"},
  };
  // Each case is built fresh by expect_pattern, so no state carries over between cases.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kDoji, kLongLeggedDoji, kHighWave, kRickshawMan, kDragonflyDoji, kGravestoneDoji, kTakuri, kHammer,
                  kHangingMan, kInvertedHammer, kShootingStar, kSpinningTop, kMarubozu, kOpeningMarubozu,
                  kClosingMarubozu, kBeltHold});
}

// A candle with high = low meets every body and shadow test (all are 0) but
// fails the range test that comes first, so even the doji shapes read 0.0.
TEST(SingleCandlePatterns, ZeroRangeIsNeverAPattern) {
  // Both calls feed zero-range candles: one all-zero candle, then through the contract with k = 1,
  // one flat candle at 10.
  for (const auto& b : kShapes) {
    expect_pattern({b, {flat(0)}, 0.0, "all zero"});
    expect_pattern_contract(b, 1);
  }
}

// Both read their value on the sixth candle, comparing its range with the mean range of the five
// candles before it.
const Built kShortLine = parameterless("ShortLine");
const Built kLongLine = parameterless("LongLine");

// Five candles of range 2 fill the window; the sixth is judged against their
// mean.
Candles after_five_of_range_two(const core::Candle& last) {
  // Range 2 with body 0.5, so the mean range of the window is exactly 2.
  Candles cs(5, K(10, 11, 9, 10.5));
  cs.push_back(last);
  return cs;
}

// Range 1 is below the mean of 2, so ShortLine reads the body's sign when the body is 0.6 of the
// range, and 0 when it is 0.2. Range 6 is above the mean, so LongLine reads the sign of a body of
// 5 but 0 for a body of 1. A range equal to the mean reads 0 on both, so both comparisons are
// strict.
TEST(RangeLinePatterns, JudgedAgainstTheFiveRangesBefore) {
  struct Case {
    core::Candle last;
    double short_line;
    double long_line;
    const char* what;
  };
  const std::vector<Case> cases = {
      {flat(10), -1.0, 0.0, "flat: the body test 0 >= 0 holds, the body is not positive"},
      {K(9.4, 10.2, 9.2, 10), 1.0, 0.0, "range 1, bullish body 0.6"},
      {K(10, 10.2, 9.2, 9.4), -1.0, 0.0, "range 1, bearish body 0.6"},
      {K(9.8, 10.2, 9.2, 10), 0.0, 0.0, "range 1, body 0.2"},
      {K(10, 16, 10, 15), 0.0, 1.0, "range 6, bullish body 5"},
      {K(15, 16, 10, 10), 0.0, -1.0, "range 6, bearish body 5"},
      {K(10, 16, 10, 11), 0.0, 0.0, "range 6, body 1"},
      {K(10, 11, 9, 11), 0.0, 0.0, "range equal to the mean"},
  };
  for (const auto& c : cases) {
    // Each pattern is rebuilt for each case, so every run starts with an empty window.
    for (const auto& [b, want] : {std::pair{kShortLine, c.short_line}, std::pair{kLongLine, c.long_line}}) {
      auto a = make(b);
      ASSERT_TRUE(a);
      // The warm-up reported is 5, the number of earlier candles, yet the first value comes on the
      // sixth candle. That is why this test reads the indices directly instead of going through
      // expect_pattern, which would require a value on the fifth.
      EXPECT_EQ((*a)->warm_up(), 5u);
      const Values v = values_of(run(**a, after_five_of_range_two(c.last)));
      // The five candles that fill the window give no value at all, not even 0.0.
      for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(v[i].has_value()) << b.name << " " << c.what;
      // value_or(-9) only prints a marker in the failure message when there is no value.
      EXPECT_TRUE(same(v[5], want)) << b.name << " " << c.what << " got " << v[5].value_or(-9);
    }
  }
}

// The window slides: the seventh candle is judged against candles two to
// six, whose mean range is (2 + 2 + 2 + 2 + 12) / 5 = 4; the current range
// never counts.
TEST(RangeLinePatterns, WindowSlides) {
  // The sixth candle has range 12 against the mean of 2 and a bullish body of 6, half its range.
  Candles cs = after_five_of_range_two(K(0, 12, 0, 6));
  cs.push_back(K(10, 13, 10, 13));  // range 3 < 4: a short line
  const Values s = values_of(run(**make(kShortLine), cs));
  const Values l = values_of(run(**make(kLongLine), cs));
  // Range 12 is far above the mean of 2, so this is a long line and not a short one.
  EXPECT_TRUE(same(s[5], 0.0));
  EXPECT_TRUE(same(l[5], 1.0));
  // Against the first five candles the mean would be 2, and range 3 would make a long line; the
  // sliding window raises the mean to 4, which turns it into a short line.
  EXPECT_TRUE(same(s[6], 1.0));
  EXPECT_TRUE(same(l[6], 0.0));
}

}  // namespace
}  // namespace velmor::indicators
