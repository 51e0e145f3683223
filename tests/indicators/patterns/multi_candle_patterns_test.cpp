/*
 * Tests eight multi-candle patterns, each built by name with no parameters. Each hand-made run of
 * valid candles, oldest first, misses one rule of its pattern by a small margin, so the value read
 * bit for bit on its last candle is 0.0. The runs that do give codes come from expect_forming. A
 * second test checks that each pattern's warm-up equals the number of candles it reads, that it
 * has no named outputs, and that it reads 0.0 on that many flat candles. The shared pieces
 * kSoldiers, kFirstUp and kPullback are joined into runs by then and rising.
 */
#include "indicators/patterns/multi_candle_patterns.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace multi_candle_patterns_test {

using namespace testing;

// Each name must be one that make accepts with an empty parameter list, since expect_pattern
// asserts on the build before any candle is run.
const Built kThreeLineStrike = parameterless("ThreeLineStrike");
const Built kConcealingBabySwallow = parameterless("ConcealingBabySwallow");
const Built kHikkakeModified = parameterless("HikkakeModified");
const Built kRisingThreeMethods = parameterless("RisingThreeMethods");
const Built kFallingThreeMethods = parameterless("FallingThreeMethods");
const Built kMatHold = parameterless("MatHold");
const Built kLadderBottom = parameterless("LadderBottom");
const Built kBreakaway = parameterless("Breakaway");

// Three rising candles, each opening within the previous body.
const Candles kSoldiers = {K(10, 11.2, 9.9, 11), K(10.5, 12.2, 10.4, 12), K(11.5, 13.2, 11.4, 13)};
// A long bullish candle and three small bearish ones drifting down in its
// range.
const core::Candle kFirstUp = K(10, 12.1, 9.9, 12);
// Closes fall 11.5, 11.2, 10.9, and every high and low stays inside kFirstUp's 9.9..12.1 range.
const Candles kPullback = {K(11.8, 11.9, 11.3, 11.5), K(11.5, 11.6, 11, 11.2), K(11.2, 11.3, 10.7, 10.9)};

// cs is taken by value, so a shared run such as kSoldiers is left unchanged and the extra candles
// go after it in the order given.
Candles then(Candles cs, std::initializer_list<core::Candle> more) {
  cs.insert(cs.end(), more);
  return cs;
}
// c3, c2 and c1 are the middle candles from oldest to newest, and x is the candle being judged;
// the five candles match the warm-up of 5 checked below.
Candles rising(const core::Candle& c3, const core::Candle& c2, const core::Candle& c1, const core::Candle& x) {
  return {kFirstUp, c3, c2, c1, x};
}

TEST(MultiCandlePatterns, BullishBearishAndAbsent) {
  // Worked case: the soldiers close at 13, and the fourth candle opens at 13.5 but closes at 10.5,
  // which is still above the first open of 10, so ThreeLineStrike reads 0.0.
  const std::vector<PatternCase> cases = {
      {kThreeLineStrike, then(kSoldiers, {K(13.5, 13.6, 10.4, 10.5)}), 0.0, "strike ends above the first open"},
      {kConcealingBabySwallow,
       {K(14, 14, 12, 12), K(12, 12.5, 10, 10), K(9.5, 10.5, 9, 9.2), K(11, 11, 8.5, 8.8)}, 0.0,
       "second candle with an upper shadow"},
      {kHikkakeModified,
       {K(105, 111, 99, 106), K(105, 110, 100, 102.5), K(104, 109, 101, 105), K(104, 108, 100.5, 101)}, 0.0,
       "c2 closes above the lowest fifth"},
      {kRisingThreeMethods, rising(kPullback[0], K(11.2, 11.6, 11, 11.2), kPullback[2], K(11, 12.6, 10.95, 12.5)),
       0.0, "a middle candle without a body"},
      {kRisingThreeMethods, rising(kPullback[0], kPullback[1], kPullback[2], K(10.8, 12.6, 10.7, 12.5)), 0.0,
       "opens below the last middle close"},
      {kFallingThreeMethods,
       {K(12, 12.1, 9.9, 10), K(10.2, 10.7, 10.1, 10.5), K(10.5, 11, 10.4, 10.8), K(10.8, 11.3, 10.7, 11.1),
        K(11.2, 11.25, 9.4, 9.5)},
       0.0, "opens above the last middle close"},
      {kMatHold,
       rising(K(12.5, 12.8, 12.2, 12.3), K(12.3, 12.4, 11.5, 11.8), K(11.8, 12, 11.4, 11.6), K(11.7, 12.9, 11.6, 12.8)),
       0.0, "close equal to the highest high"},
      {kMatHold,
       rising(K(12.5, 12.8, 12.2, 12.3), K(12.3, 12.4, 10.5, 11.8), K(11.8, 12, 11.4, 11.6), K(11.7, 13, 11.6, 12.9)),
       0.0, "a low below half of c4's body"},
      {kLadderBottom,
       {K(15, 15.1, 13.9, 14), K(14.5, 14.6, 12.9, 13), K(13.5, 13.6, 11.9, 12), K(12.2, 12.2, 11.5, 11.8),
        K(12.4, 13.5, 12.3, 13.2)},
       0.0, "fourth candle without an upper shadow"},
      {kBreakaway,
       {K(15, 15.1, 12.9, 13), K(12.5, 12.6, 11.4, 11.5), K(11.2, 12.2, 10.8, 11), K(10.8, 11.5, 10, 10.2),
        K(10.3, 13.6, 10.2, 13.5)},
       0.0, "closes above the gap"},
  };
  // Each case also checks that no candle before the warm-up gives a value and that every candle
  // from it on does.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kThreeLineStrike, kConcealingBabySwallow, kHikkakeModified, kRisingThreeMethods, kFallingThreeMethods,
                  kMatHold, kLadderBottom, kBreakaway});
}

TEST(MultiCandlePatterns, WarmUpAndBadCandles) {
  struct Case {
    Built built;
    std::uint64_t k;
  };
  // k is 4 for the three four-candle patterns and 5 for the rest.
  for (const auto& [b, k] : {Case{kThreeLineStrike, 4}, Case{kConcealingBabySwallow, 4}, Case{kHikkakeModified, 4},
                             Case{kRisingThreeMethods, 5}, Case{kFallingThreeMethods, 5}, Case{kMatHold, 5},
                             Case{kLadderBottom, 5}, Case{kBreakaway, 5}})
    expect_pattern_contract(b, k);
}

}  // namespace
}  // namespace velmor::indicators
