/*
 * Checks fifteen parameterless two-candle patterns against a table of hits and near misses, then
 * against the shared forming runs, then against the common contract for a two-candle window. The
 * contract call also states the code each pattern gives for two flat candles.
 */
#include "indicators/patterns/two_candle_patterns.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace two_candle_patterns_test {

using namespace testing;

// Each pattern is built by name alone and reused by every check below.
const Built kEngulfing = parameterless("Engulfing");
const Built kHarami = parameterless("Harami");
const Built kHaramiCross = parameterless("HaramiCross");
const Built kTweezer = parameterless("Tweezer");
const Built kKicking = parameterless("Kicking");
const Built kKickingByLength = parameterless("KickingByLength");
const Built kCounterattack = parameterless("Counterattack");
const Built kSeparatingLines = parameterless("SeparatingLines");
const Built kPiercingDarkCloud = parameterless("PiercingDarkCloud");
const Built kThrusting = parameterless("Thrusting");
const Built kInNeck = parameterless("InNeck");
const Built kOnNeck = parameterless("OnNeck");
const Built kMatchingLow = parameterless("MatchingLow");
const Built kHomingPigeon = parameterless("HomingPigeon");
const Built kDojiStar = parameterless("DojiStar");


TEST(TwoCandlePatterns, BullishBearishAndAbsent) {
  // Tie cases fix the choices. When both the highs and the lows of Tweezer match, the low wins and
  // gives 1.0, and lows of zero still match. KickingByLength with equal bodies of 1 takes c1's
  // bullish direction, while a longer bearish second body gapping down gives -1.0.
  // PiercingDarkCloud closing exactly at c1's midpoint, 11 in both rows, gives 0.0, so the close
  // must pass it. A zero-range c1 makes HaramiCross report -1.0.
  const std::vector<PatternCase> cases = {
      {kEngulfing, {K(11, 11.5, 9.5, 10), K(10, 12, 9, 11)}, 0.0, "equal bodies"},
      {kEngulfing, {K(10, 11, 9, 10), K(8, 13, 7, 12)}, 0.0, "c1 without a body"},
      {kHarami, {K(12, 12.5, 8.5, 9), K(10, 11, 9.5, 10)}, 0.0, "current body zero"},
      {kHaramiCross, {flat(10), K(10, 10.5, 9.5, 10)}, -1.0, "c1 of zero range is no doji"},
      {kHaramiCross, {K(12, 12.5, 8.5, 9), K(10, 11.5, 9.5, 11)}, 0.0, "current body too large"},
      {kHaramiCross, {K(12, 12.5, 8.5, 9), K(12.5, 13, 12, 12.5)}, 0.0, "doji above c1's body"},
      {kTweezer, {K(10, 11, 9, 10.5), K(10, 11, 9, 10.2)}, 1.0, "both match: the low wins"},
      {kTweezer, {K(0, 1, 0, 0.5), K(0.5, 2, 0, 1)}, 1.0, "both lows zero"},
      {kTweezer, {K(10, 11, 9, 10.5), K(10.5, 12, 9.5, 11)}, 0.0, "neither matches"},
      {kKicking, {K(11, 11, 10, 10), K(10.5, 11.5, 10.5, 11.5)}, 0.0, "no gap"},
      {kKicking, {K(11, 11.5, 10, 10), K(12, 13, 12, 13)}, 0.0, "c1 body 1 of 1.5"},
      {kKickingByLength, {K(10, 11, 10, 11), K(9, 9, 6, 6)}, -1.0, "longer bearish body gaps down"},
      {kKickingByLength, {K(10, 11, 10, 11), K(9, 9, 8, 8)}, 1.0, "equal bodies: c1's direction"},
      {kKickingByLength, {K(11, 11, 10, 10), K(10.5, 11.5, 10.5, 11.5)}, 0.0, "no gap"},
      {kCounterattack, {K(12, 12.2, 9.8, 10), K(8, 10.6, 7.9, 10.5)}, 0.0, "closes 0.5 apart"},
      {kSeparatingLines, {K(10, 10.5, 8, 8.5), K(11, 13, 11, 12.8)}, 0.0, "opens 1 apart"},
      {kPiercingDarkCloud, {K(12, 12.5, 9.5, 10), K(9, 11.8, 8.5, 11)}, 0.0, "close exactly at the midpoint"},
      {kPiercingDarkCloud, {K(10, 12.5, 9.5, 12), K(13, 13.5, 10, 11)}, 0.0, "close exactly at the midpoint"},
      {kThrusting, {kLongDown, K(9.5, 10.2, 9.4, 10.1)}, 0.0, "closes within 0.1 of c1's body"},
      {kInNeck, {kLongDown, K(9.5, 10.8, 9.4, 10.6)}, 0.0, "closes too deep into c1's body"},
      {kInNeck, {kLongDown, K(9.9, 10.2, 9.85, 10.1)}, 0.0, "opens above c1's low"},
      {kOnNeck, {kLongDown, K(9.5, 10.8, 9.4, 10.6)}, 0.0, "closes in c1's body"},
      {kMatchingLow, {K(12, 12.5, 9.5, 10), K(11, 11.5, 9.8, 10.2)}, 0.0, "closes 0.2 apart"},
      {kMatchingLow, {K(12, 12.5, 9.5, 10), K(10, 11.5, 9.8, 10.05)}, 0.0, "current candle bullish"},
      {kHomingPigeon, {K(12, 12.5, 9.5, 10), K(12.5, 12.8, 10.2, 10.5)}, 0.0, "opens above c1's open"},
      {kDojiStar, {kLongDown, K(10.5, 10.8, 10.2, 10.52)}, 0.0, "doji inside c1's body"},
  };
  // expect_pattern checks each row's code on its own. expect_forming then takes all fifteen
  // patterns at once.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kEngulfing, kHarami, kHaramiCross, kTweezer, kKicking, kKickingByLength, kCounterattack,
                  kSeparatingLines, kPiercingDarkCloud, kThrusting, kInNeck, kOnNeck, kMatchingLow, kHomingPigeon,
                  kDojiStar});
}

// Two is the window each pattern reads. The third argument is the code expected from two flat
// candles.
TEST(TwoCandlePatterns, WarmUpAndBadCandles) {
  for (const auto& b : {kEngulfing, kHarami, kHaramiCross, kTweezer, kKicking, kKickingByLength, kCounterattack,
                        kSeparatingLines, kPiercingDarkCloud, kThrusting, kInNeck, kOnNeck, kMatchingLow,
                        kHomingPigeon, kDojiStar}) {
    // Only Tweezer, which has no size condition, sees matching lows in two
    // flat candles.
    expect_pattern_contract(b, 2, b.name == "Tweezer" ? 1.0 : 0.0);
  }
}

}  // namespace
}  // namespace velmor::indicators
