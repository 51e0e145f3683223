/*
 * Holds a table of FormingRun records, each pairing a built indicator with candles and the exact
 * code its last candle must give, plus the checks that run them. forming_runs builds the table
 * once in a function-local static and hands out a reference to it. last_of makes the indicator,
 * runs every candle and reads the main value or a named output on the final step; forms compares
 * that with the code bit for bit. expect_forming, given a list of types, validates and runs each
 * type's entries and requires every listed type to have at least one.
 */
#pragma once
// One hand-made run per code a pattern type gives besides 0: the candles,
// oldest first, and the code on the last of them. Most patterns never form
// on random bars, so these runs are what shows each code occurs: the family
// tests check their patterns' runs here, and the indicator reference test
// checks that every code a page lists has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "indicators/patterns/pattern_fixture.hpp"
#include "indicators/patterns/swing_pattern_fixture.hpp"

namespace velmor::indicators::testing {

// Candles the runs and the family tests share.
// Long bodies of 2 in a range of 2.4.
inline const core::Candle kLongDown = K(12, 12.2, 9.8, 10);
// Same range of 9.8 to 12.2 as kLongDown but rising from 10 to 12, so the star runs set a small
// body above its close of 12, as kLongDown's set one below its close of 10.
inline const core::Candle kLongUp = K(10, 12.2, 9.8, 12);
// Gaps between bullish and between bearish bodies: kGapUp opens above
// kUp's close, kGapDown below kDown's.
inline const core::Candle kUp = K(10, 12.2, 9.9, 12);
// Its low of 12.4 is also above kUp's high of 12.2, so the two bars do not overlap at all; the
// third candles in the runs then open at 13, inside this body of 12.5 to 13.5.
inline const core::Candle kGapUp = K(12.5, 13.6, 12.4, 13.5);
inline const core::Candle kDown = K(12, 12.1, 9.8, 10);
// Its high of 9.6 sits below kDown's low of 9.8, mirroring kGapUp; the third candles in the runs
// open at 9, inside its body of 9.5 down to 8.5.
inline const core::Candle kGapDown = K(9.5, 9.6, 8.4, 8.5);
// c2 with c1 inside it, for the inside-bar patterns.
inline const core::Candle kMother = K(10, 12, 8, 11);
// High 11.5 and low 9.5 lie strictly within kMother's 12 and 8, so the two Hikkake runs differ
// only in their third candle: a low of 9 breaks below 9.5 for the +1 run, a high of 12 breaks
// above 11.5 for the -1 run.
inline const core::Candle kInside = K(10.5, 11.5, 9.5, 11);

// One table case: which indicator to build, where to read its result, the candles fed in order and
// the exact result expected on the last of them.
struct FormingRun {
  // Name and parameters handed to make; expect_forming matches runs to types by this name alone.
  Built built;
  std::string output;  // empty: the value itself
  // Every candle goes through core::validate before the run, so an impossible bar fails as a
  // fixture error rather than as a wrong code.
  Candles candles;
  // Matched by bit pattern in forms, so only an identical double passes; the table uses only 1.0
  // and -1.0.
  double code;
  // Short note naming the shape, printed with the type name when a run fails.
  const char* what;
};

// Returns the same table on every call; the static is built on the first call, and the language
// runs that initialisation once even with concurrent callers.
inline const std::vector<FormingRun>& forming_runs() {
  // An immediately invoked lambda keeps the helpers below local to building the table.
  static const std::vector<FormingRun> kRuns = [] {
    // Short form for entries built from a name alone; entries that need parameters spell out their
    // Built.
    const auto p = [](const char* name) { return parameterless(name); };
    // Five candles of range 2 before a range line's candle.
    const auto after_five = [](const core::Candle& last) {
      // Each of the five has open 10, high 11, low 9 and close 10.5: range 2, body 0.5. The
      // ShortLine runs end on a candle of range 1 and the LongLine runs on one of range 6 against
      // this background.
      Candles cs(5, K(10, 11, 9, 10.5));
      cs.push_back(last);
      return cs;
    };
    // Three rising bodies, each opening inside the previous one (10.5 within 10 to 11, 11.5 within
    // 10.5 to 12) and closing a point higher at 11, 12 and 13; used alone for ThreeSoldiersOrCrows
    // and with a fourth bar for ThreeLineStrike.
    const Candles soldiers = {K(10, 11.2, 9.9, 11), K(10.5, 12.2, 10.4, 12), K(11.5, 13.2, 11.4, 13)};
    // Mirror of soldiers: closes fall 12, 11, 10 and each open sits inside the previous body; only
    // the ThreeLineStrike run reads this copy.
    const Candles crows = {K(13, 13.1, 11.8, 12), K(12.5, 12.6, 10.8, 11), K(11.5, 11.6, 9.8, 10)};
    // Takes the candles by value, so appending a bar leaves soldiers and crows unchanged for the
    // other entries.
    const auto then = [](Candles cs, const core::Candle& more) {
      cs.push_back(more);
      return cs;
    };
    // wide spans 8 to 12 and narrow 9 to 11, so narrow is an inside bar; the TdTrap third candle
    // closes at 11.5, above narrow's high, or at 8.5, below its low.
    const core::Candle wide = K(10, 12, 8, 11);
    const core::Candle narrow = K(10, 11, 9, 10);
    // One Built with four unsigned parameters, shared by both TdSequential runs, which read the
    // output named direction rather than the main value.
    const Built td_sequential{"TdSequential", {U(1), U(2), U(1), U(2)}};
    // K takes open, high, low and close. Worked reading of two one-candle runs: Doji's K(10, 12,
    // 8, 10.2) has body 0.2 in a range of 12 - 8 = 4; HighWave's K(10, 15, 5, 11) has range 10,
    // upper shadow 15 - 11 = 4 and lower shadow 10 - 5 = 5, the 0.4 and 0.5 its note gives.
    // BeltHold's K(10, 12, 10, 11) opens at its low with body 1 of range 2.
    return std::vector<FormingRun>{
        // One candle.
        {p("Doji"), "", {K(10, 12, 8, 10.2)}, 1.0, "body 0.2 of range 4"},
        {p("LongLeggedDoji"), "", {K(10, 14, 6, 10)}, 1.0, "shadows 4 and 4"},
        {p("HighWave"), "", {K(10, 15, 5, 11)}, 1.0, "shadows exactly 0.4 and 0.5 of the range"},
        {p("RickshawMan"), "", {K(10, 15, 5, 10)}, 1.0, "centred body"},
        {p("DragonflyDoji"), "", {K(10, 10, 6, 10)}, 1.0, "no upper shadow"},
        {p("GravestoneDoji"), "", {K(10, 14, 10, 10)}, -1.0, "no lower shadow"},
        {p("Takuri"), "", {K(10, 10, 2, 10)}, 1.0, "lower shadow the whole range"},
        {p("Hammer"), "", {K(10, 11.5, 7, 11)}, 1.0, "lower shadow 3, body 1"},
        {p("HangingMan"), "", {K(10, 11.5, 7, 11)}, -1.0, "the hammer's shape"},
        {p("InvertedHammer"), "", {K(10, 14, 9.5, 11)}, 1.0, "upper shadow 3, body 1"},
        {p("ShootingStar"), "", {K(10, 14, 9.5, 11)}, -1.0, "the inverted hammer's shape"},
        {p("SpinningTop"), "", {K(10, 14, 6, 11)}, 1.0, "small bullish body, long shadows"},
        {p("SpinningTop"), "", {K(11, 14, 6, 10)}, -1.0, "small bearish body, long shadows"},
        {p("Marubozu"), "", {K(10, 11, 10, 11)}, 1.0, "no shadows, bullish"},
        {p("Marubozu"), "", {K(11, 11, 10, 10)}, -1.0, "no shadows, bearish"},
        {p("OpeningMarubozu"), "", {K(10, 11, 10, 10.8)}, 1.0, "opens at the low"},
        {p("OpeningMarubozu"), "", {K(11, 11, 10, 10.2)}, -1.0, "opens at the high"},
        {p("ClosingMarubozu"), "", {K(10.2, 11, 10, 11)}, 1.0, "closes at the high"},
        {p("ClosingMarubozu"), "", {K(11, 11.2, 10, 10)}, -1.0, "closes at the low"},
        {p("BeltHold"), "", {K(10, 12, 10, 11)}, 1.0, "body exactly half the range, opens at the low"},
        {p("BeltHold"), "", {K(12, 12, 10, 11)}, -1.0, "body exactly half the range, opens at the high"},
        {p("ShortLine"), "", after_five(K(9.4, 10.2, 9.2, 10)), 1.0, "range 1, bullish body 0.6"},
        {p("ShortLine"), "", after_five(flat(10)), -1.0, "flat: no body is not a rising one"},
        {p("LongLine"), "", after_five(K(10, 16, 10, 15)), 1.0, "range 6, bullish body 5"},
        {p("LongLine"), "", after_five(K(15, 16, 10, 10)), -1.0, "range 6, bearish body 5"},
        // Two candles.
        {p("Engulfing"), "", {K(11, 11.5, 9.5, 10), K(9.5, 12, 9, 11.5)}, 1.0, "bullish body engulfs a bearish one"},
        {p("Engulfing"), "", {K(10, 11.5, 9.5, 11), K(11.5, 12, 9, 9.5)}, -1.0, "bearish body engulfs a bullish one"},
        {p("Harami"), "", {K(12, 12.5, 8.5, 9), K(10, 11.5, 9.5, 11)}, 1.0, "small bullish body inside a bearish one"},
        {p("Harami"), "", {K(9, 12.5, 8.5, 12), K(11, 11.5, 9.5, 10)}, -1.0, "small bearish body inside a bullish one"},
        {p("HaramiCross"), "", {K(12, 12.5, 8.5, 9), K(10, 11, 9.5, 10)}, 1.0, "doji inside a bearish body"},
        {p("HaramiCross"), "", {K(9, 12.5, 8.5, 12), K(10, 11, 9.5, 10)}, -1.0, "doji inside a bullish body"},
        {p("Tweezer"), "", {K(10, 11, 9, 10.5), K(10.5, 12, 9.005, 11)}, 1.0, "lows within 0.001"},
        {p("Tweezer"), "", {K(10, 11, 9, 10.5), K(10.5, 11.005, 9.5, 10)}, -1.0, "highs within 0.001"},
        {p("Kicking"), "", {K(11, 11, 10, 10), K(12, 13, 12, 13)}, 1.0, "gap up from a bearish marubozu"},
        {p("Kicking"), "", {K(10, 11, 10, 11), K(9, 9, 8, 8)}, -1.0, "gap down from a bullish marubozu"},
        {p("KickingByLength"), "", {K(11, 11, 10, 10), K(12, 14, 12, 14)}, 1.0, "longer bullish body gaps up"},
        {p("KickingByLength"), "", {K(13, 13, 10, 10), K(14, 15, 14, 15)}, -1.0, "shorter bullish body gaps up"},
        {p("Counterattack"), "", {K(12, 12.2, 9.8, 10), K(8, 10.1, 7.9, 10.05)}, 1.0, "bullish close meets c1's"},
        {p("Counterattack"), "", {K(10, 12.2, 9.8, 12), K(14, 14.1, 11.9, 12.05)}, -1.0, "bearish close meets c1's"},
        {p("SeparatingLines"), "", {K(10, 10.5, 8, 8.5), K(10, 12, 10, 11.8)}, 1.0, "same open, bullish from the low"},
        {p("SeparatingLines"), "", {K(10, 12, 9.5, 11.5), K(10, 10, 8, 8.2)}, -1.0, "same open, bearish from the high"},
        {p("PiercingDarkCloud"), "", {K(12, 12.5, 9.5, 10), K(9, 11.8, 8.5, 11.5)}, 1.0, "pierces past the midpoint"},
        {p("PiercingDarkCloud"), "", {K(10, 12.5, 9.5, 12), K(13, 13.5, 10, 10.5)}, -1.0,
         "dark cloud below the midpoint"},
        {p("Thrusting"), "", {kLongDown, K(9.5, 10.8, 9.4, 10.6)}, -1.0, "closes in the lower half of c1's body"},
        {p("InNeck"), "", {kLongDown, K(9.5, 10.2, 9.4, 10.1)}, -1.0, "closes just above c1's close"},
        {p("OnNeck"), "", {kLongDown, K(9.5, 9.9, 9.4, 9.85)}, -1.0, "closes at c1's low"},
        {p("MatchingLow"), "", {K(12, 12.5, 9.5, 10), K(11, 11.5, 9.8, 10.05)}, 1.0, "closes 0.05 apart"},
        {p("HomingPigeon"), "", {K(12, 12.5, 9.5, 10), K(11.5, 11.8, 10.2, 10.5)}, 1.0, "bearish body inside"},
        {p("DojiStar"), "", {kLongDown, K(9.5, 9.8, 9.2, 9.52)}, 1.0, "doji below a long bearish body"},
        {p("DojiStar"), "", {kLongUp, K(12.5, 12.8, 12.2, 12.48)}, -1.0, "doji above a long bullish body"},
        // Three candles.
        {p("MorningEveningStar"), "", {kLongDown, K(9.5, 9.8, 9.2, 9.6), K(10, 11, 9.9, 10.8)}, 1.0, "morning star"},
        {p("MorningEveningStar"), "", {kLongUp, K(12.4, 12.8, 12.2, 12.5), K(12, 12.1, 11, 11.2)}, -1.0,
         "evening star"},
        {p("MorningDojiStar"), "", {kLongDown, K(9.5, 9.8, 9.2, 9.52), K(9.7, 11, 9.6, 10.8)}, 1.0,
         "gaps both sides"},
        {p("EveningDojiStar"), "", {kLongUp, K(12.5, 12.8, 12.2, 12.48), K(12.3, 12.4, 11, 11.2)}, -1.0,
         "gaps both sides"},
        {p("AbandonedBaby"), "", {kLongDown, K(9, 9.5, 8.5, 9.005), K(10, 11, 9.6, 10.8)}, 1.0, "star below both"},
        {p("AbandonedBaby"), "", {kLongUp, K(13, 13.5, 12.5, 13), K(12, 12.4, 11, 11.2)}, -1.0, "star above both"},
        {p("Tristar"), "", {K(11, 11.5, 10.5, 11.02), K(10, 10.5, 9.5, 10.02), K(11, 11.5, 10.5, 11.02)}, 1.0,
         "star below"},
        {p("Tristar"), "", {K(10, 10.5, 9.5, 10.02), K(11, 11.5, 10.5, 11.02), K(10, 10.5, 9.5, 10.02)}, -1.0,
         "star above"},
        {p("ThreeInside"), "", {kLongDown, K(10.5, 11.2, 10.4, 11), K(11, 12.5, 10.9, 12.3)}, 1.0,
         "up past c2's open"},
        {p("ThreeInside"), "", {kLongUp, K(11.5, 11.6, 10.8, 11), K(11, 11.1, 9.5, 9.7)}, -1.0,
         "down past c2's open"},
        {p("ThreeOutside"), "", {K(11, 11.2, 9.9, 10.5), K(10.2, 12.2, 10.1, 12), K(12, 12.8, 11.9, 12.5)}, 1.0,
         "up"},
        {p("ThreeOutside"), "", {K(10.5, 11.1, 10.4, 11), K(11.3, 11.4, 9.8, 10), K(10, 10.1, 9.2, 9.5)}, -1.0,
         "down"},
        {p("ThreeSoldiersOrCrows"), "", soldiers, 1.0, "soldiers"},
        {p("ThreeSoldiersOrCrows"), "", {K(13, 13.1, 11.8, 12), K(12.5, 12.6, 10.8, 11), K(11.5, 11.6, 9.8, 10)},
         -1.0, "crows"},
        {p("AdvanceBlock"), "", {K(10, 11.5, 9.9, 11.4), K(10.5, 11.8, 10.4, 11.5), K(11, 12.5, 10.9, 11.8)}, -1.0,
         "tiring soldiers"},
        {p("StalledPattern"), "", {K(10, 11.1, 9.9, 11), K(11, 12.6, 10.9, 12.5), K(12.5, 13.2, 12.45, 12.7)},
         -1.0, "small third body at c1's close"},
        {p("IdenticalThreeCrows"), "", {K(13, 13.1, 11.9, 12), K(12, 12.1, 10.9, 11), K(11, 11.1, 9.9, 10)}, -1.0,
         "each opens at the previous close"},
        {p("ThreeStarsInSouth"), "", {K(12, 12.2, 8, 10), K(11, 11.2, 9.5, 10.2), K(10.6, 10.6, 10.3, 10.3)}, 1.0,
         "small marubozu inside c1"},
        {p("UpsideGapTwoCrows"), "", {kUp, K(13, 13.2, 12.4, 12.5), K(13.2, 13.4, 12.1, 12.2)}, -1.0,
         "second crow engulfs"},
        {p("TwoCrows"), "", {kUp, K(13, 13.2, 12.4, 12.5), K(12.8, 12.9, 10.9, 11)}, -1.0, "closes in c2's body"},
        {p("UpsideGapThreeMethods"), "", {kUp, kGapUp, K(13, 13.1, 10.9, 11)}, 1.0, "fills the gap"},
        {p("DownsideGapThreeMethods"), "", {kDown, kGapDown, K(9, 11.1, 8.9, 11)}, -1.0, "fills the gap"},
        {p("TasukiGap"), "", {kUp, kGapUp, K(13, 13.1, 12.1, 12.2)}, 1.0, "closes inside the gap"},
        {p("TasukiGap"), "", {kDown, kGapDown, K(9, 9.9, 8.9, 9.8)}, -1.0, "closes inside the gap"},
        {p("GapSideBySideWhite"), "", {K(10, 11.2, 9.9, 11), K(12, 13.1, 11.9, 13), K(12.05, 13.2, 12, 13.1)}, 1.0,
         "side by side above the gap"},
        {p("GapSideBySideWhite"), "", {K(14, 14.1, 12.9, 13), K(11, 12.1, 10.9, 12), K(11.05, 12.2, 11, 12.1)},
         -1.0, "side by side below the gap"},
        {p("UniqueThreeRiver"), "", {kLongDown, K(11, 11.1, 9.5, 10.5), K(10, 10.2, 9.6, 10.1)}, 1.0,
         "small white below"},
        {p("StickSandwich"), "", {kLongDown, K(10.5, 11.6, 10.2, 11.5), K(12, 12.1, 9.9, 10.2)}, 1.0,
         "closes 0.2 above"},
        {p("TowerTopBottom"), "", {K(12, 12.1, 9.9, 10), K(10, 10.2, 9.5, 9.9), K(10, 12.1, 9.9, 12)}, 1.0,
         "tower bottom"},
        {p("TowerTopBottom"), "", {K(10, 12.1, 9.9, 12), K(12, 12.5, 11.8, 12.1), K(12, 12.1, 9.9, 10)}, -1.0,
         "tower top"},
        {p("Hikkake"), "", {kMother, kInside, K(10, 11, 9, 9.5)}, 1.0, "breaks below the inside bar"},
        {p("Hikkake"), "", {kMother, kInside, K(11, 12, 10, 11.5)}, -1.0, "breaks above the inside bar"},
        // Four and five candles.
        {p("ThreeLineStrike"), "", then(soldiers, K(13.5, 13.6, 9.4, 9.5)), 1.0, "soldiers struck down"},
        {p("ThreeLineStrike"), "", then(crows, K(9.5, 13.6, 9.4, 13.5)), -1.0, "crows struck up"},
        {p("ConcealingBabySwallow"), "",
         {K(14, 14, 12, 12), K(12, 12, 10, 10), K(9.5, 10.5, 9, 9.2), K(11, 11, 8.5, 8.8)}, 1.0, "swallowed"},
        {p("HikkakeModified"), "",
         {K(105, 111, 99, 106), K(105, 110, 100, 102), K(104, 109, 101, 105), K(104, 108, 100.5, 101)}, 1.0,
         "c2 closes exactly at the lowest fifth"},
        {p("HikkakeModified"), "",
         {K(105, 111, 99, 106), K(105, 110, 100, 109), K(104, 109, 101, 105), K(106, 110, 102, 109.5)}, -1.0,
         "c2 closes in the highest fifth, break up"},
        {p("RisingThreeMethods"), "",
         {K(10, 12.1, 9.9, 12), K(11.8, 11.9, 11.3, 11.5), K(11.5, 11.6, 11, 11.2), K(11.2, 11.3, 10.7, 10.9),
          K(11, 12.6, 10.95, 12.5)},
         1.0, "rising three"},
        {p("FallingThreeMethods"), "",
         {K(12, 12.1, 9.9, 10), K(10.2, 10.7, 10.1, 10.5), K(10.5, 11, 10.4, 10.8), K(10.8, 11.3, 10.7, 11.1),
          K(11, 11.05, 9.4, 9.5)},
         -1.0, "falling three"},
        {p("MatHold"), "",
         {K(10, 12.1, 9.9, 12), K(12.5, 12.8, 12.2, 12.3), K(12.3, 12.4, 11.5, 11.8), K(11.8, 12, 11.4, 11.6),
          K(11.7, 13, 11.6, 12.9)},
         1.0, "holds and breaks out"},
        {p("LadderBottom"), "",
         {K(15, 15.1, 13.9, 14), K(14.5, 14.6, 12.9, 13), K(13.5, 13.6, 11.9, 12), K(12.2, 12.5, 11.5, 11.8),
          K(12.4, 13.5, 12.3, 13.2)},
         1.0, "three crows, a shadow, a break"},
        {p("Breakaway"), "",
         {K(15, 15.1, 12.9, 13), K(12.5, 12.6, 11.4, 11.5), K(11.2, 12.2, 10.8, 11), K(10.8, 11.5, 10, 10.2),
          K(10.3, 12.8, 10.2, 12.7)},
         1.0, "closes inside the first gap"},
        {p("Breakaway"), "",
         {K(10, 12.1, 9.9, 12), K(12.5, 13.6, 12.4, 13.5), K(13.6, 14.2, 12.8, 14), K(14.2, 15, 13, 14.8),
          K(14.5, 14.6, 12.2, 12.3)},
         -1.0, "closes inside the first gap"},
        // Bar studies.
        {p("TdTrap"), "", {wide, narrow, K(10.5, 11.6, 10.4, 11.5)}, 1.0, "close above the inside bar"},
        {p("TdTrap"), "", {wide, narrow, K(9.5, 9.6, 8.4, 8.5)}, -1.0, "close below the inside bar"},
        {p("TdPropulsion"), "", {K(10, 11, 9, 10.5), K(10.5, 11.6, 10.4, 11.5)}, 1.0,
         "open at the close, close above the high"},
        {p("TdPropulsion"), "", {K(10, 11, 9, 10.5), K(10.5, 10.6, 8.4, 8.5)}, -1.0,
         "open at the close, close below the low"},
        {p("TdOpen"), "", {K(10, 11, 9, 10), K(8.5, 9.5, 8, 9.2)}, 1.0, "open below the low, trades back above it"},
        {p("TdOpen"), "", {K(10, 11, 9, 10), K(11.5, 12, 10.5, 10.8)}, -1.0,
         "open above the high, trades back below it"},
        {p("TdDifferential"), "", {K(12, 12.5, 11.5, 12), K(12, 12.2, 10, 11), K(10.5, 10.8, 8, 10)}, 1.0,
         "falling closes, buying up from 1 to 2, selling down from 1.2 to 1"},
        {p("TdDifferential"), "", {K(8, 8.5, 7.5, 8), K(8, 10, 7.8, 9), K(9.5, 12, 9.2, 10)}, -1.0,
         "rising closes, buying down from 1.2 to 1, selling up from 1 to 2"},
        {p("TdClopwin"), "", {K(10, 12, 9, 11.5), K(10.5, 11.5, 10, 11)}, 1.0, "rising inside the previous body"},
        {p("TdClopwin"), "", {K(10, 12, 9, 11.5), K(11, 11.2, 10.2, 10.5)}, -1.0, "falling inside the previous body"},
        {p("TdClop"), "", {K(10, 10.5, 9, 9.5), K(9, 10.4, 8.8, 10.2)}, 1.0, "open below both, close above both"},
        {p("TdClop"), "", {K(9.5, 10.5, 9, 10), K(10.6, 10.8, 9, 9.2)}, -1.0, "open above both, close below both"},
        {p("TdCamouflage"), "", {K(10, 11, 9, 10.5), K(9.2, 10.3, 8.8, 10.2)}, 1.0,
         "lower close, rising bar, lower low"},
        {p("TdCamouflage"), "", {K(10, 11, 9, 10.5), K(11.5, 11.6, 10.6, 10.8)}, -1.0,
         "higher close, falling bar, higher high"},
        // Swing points: one flat candle per price, the last confirming the
        // pattern's last point.
        {p("DoubleTopBottom"), "", swing_path({120, 100, 110, 101, 120}), 1.0, "double bottom"},
        {p("DoubleTopBottom"), "", swing_path({100, 90, 101, 80}), -1.0, "double top"},
        {p("TripleTopBottom"), "", swing_path({120, 100, 110, 101, 110, 102, 120}), 1.0, "triple bottom"},
        {p("TripleTopBottom"), "", swing_path({100, 90, 101, 90, 102, 80}), -1.0, "triple top"},
        {p("HeadAndShoulders"), "", swing_path({130, 100, 110, 80, 111, 101, 120}), 1.0,
         "inverse head and shoulders"},
        {p("HeadAndShoulders"), "", swing_path({100, 90, 120, 91, 101, 80}), -1.0, "head and shoulders"},
        {p("CupAndHandle"), "", swing_path({100, 70, 101, 90, 100}), 1.0, "cup and handle"},
        {p("CupAndHandle"), "", swing_path({120, 100, 130, 101, 110, 100}), -1.0, "inverted cup and handle"},
        {p("FlagPennant"), "", swing_path({120, 100, 150, 130, 150}), 1.0, "bull flag"},
        {p("FlagPennant"), "", swing_path({150, 100, 120, 100}), -1.0, "bear flag"},
        {p("Wedge"), "", swing_path({130, 100, 115, 95, 110}), 1.0, "falling wedge"},
        {p("Wedge"), "", swing_path({130, 100, 120, 110, 125, 110}), -1.0, "rising wedge"},
        {p("Triangle"), "", swing_path({120, 100, 121, 110, 120}), 1.0, "ascending triangle"},
        {p("Triangle"), "", swing_path({130, 100, 120, 101, 115}), -1.0, "descending triangle"},
        {p("RectangleRange"), "", swing_path({120, 100, 121, 101, 120}), 1.0, "rectangle ending low"},
        {p("RectangleRange"), "", swing_path({130, 100, 120, 101, 121, 100}), -1.0, "rectangle ending high"},
        // Each harmonic's other reading is its path reflected through 150
        // (the shark's through 200): the ratios stay, and a candle more than
        // 5 % back from D confirms it.
        {p("Gartley"), "", swing_path({130, 100, 200, 132, 160, 117, 124}), 1.0, "bullish gartley"},
        {p("Gartley"), "", swing_path({300, 200, 268, 240, 283, 266}), -1.0, "bearish gartley (mirrored)"},
        {p("Bat"), "", swing_path({130, 100, 200, 152, 176, 115, 122}), 1.0, "bat"},
        {p("Bat"), "", swing_path({170, 200, 100, 148, 124, 185, 170}), -1.0, "bearish bat"},
        {p("Butterfly"), "", swing_path({130, 100, 200, 118, 152, 65, 69}), 1.0, "butterfly"},
        {p("Butterfly"), "", swing_path({170, 200, 100, 182, 148, 235, 220}), -1.0, "bearish butterfly"},
        {p("Crab"), "", swing_path({130, 100, 200, 140, 178, 44, 47}), 1.0, "crab"},
        {p("Crab"), "", swing_path({170, 200, 100, 160, 122, 256, 240}), -1.0, "bearish crab"},
        {p("Shark"), "", swing_path({130, 100, 200, 42, 304, 89, 95}), 1.0, "shark"},
        {p("Shark"), "", swing_path({270, 300, 200, 358, 96, 311, 290}), -1.0, "bearish shark"},
        {p("Cypher"), "", swing_path({130, 100, 200, 150, 235, 130, 140}), 1.0, "cypher"},
        {p("Cypher"), "", swing_path({170, 200, 100, 150, 65, 170, 160}), -1.0, "bearish cypher"},
        {p("Abcd"), "", swing_path({170, 200, 100, 150, 50, 65}), 1.0, "abcd down"},
        {p("Abcd"), "", swing_path({130, 100, 200, 150, 250, 235}), -1.0, "abcd"},
        {p("ThreeDrives"), "", swing_path({300, 100, 150, 80, 130, 60, 110, 40, 45}), 1.0, "three drives down"},
        {p("ThreeDrives"), "", swing_path({200, 150, 220, 170, 240, 190, 260, 244.4}), -1.0, "three drives up"},
        // Closes: a window of five at the smallest period.
        {{"DumplingTop", {U(5)}}, "", closes({10, 11, 12, 11, 9}), -1.0, "highest close in the middle"},
        {{"FryPanBottom", {U(5)}}, "", closes({10, 9, 8, 9, 11}), 1.0, "lowest close in the middle"},
        // A setup of two closes each beyond the close before arms its side.
        {td_sequential, "direction", closes({10, 9, 8}), 1.0, "two lower closes"},
        {td_sequential, "direction", closes({10, 11, 12}), -1.0, "two higher closes"},
    };
  }();
  // Returned by reference to the static, so entries keep their table order, which is the order
  // expect_forming checks and reports them in.
  return kRuns;
}

// The value (or the named output) on the run's last candle.
inline Opt last_of(const FormingRun& r) {
  auto a = make(r.built);
  // A failed build is reported with the error's display text, and the early return below gives no
  // result, so forms is false for that run.
  EXPECT_TRUE(a) << r.built.name << ": " << a.error().display();
  if (!a) return std::nullopt;
  // Every candle is fed in order; only the final step is read.
  const auto steps = run(**a, r.candles);
  // No steps at all, or no main value on the final step, gives no result; a named output is
  // therefore never read unless the main value is present too.
  if (steps.empty() || !steps.back().value) return std::nullopt;
  // An empty output name selects the main value.
  if (r.output.empty()) return steps.back().value;
  // Outputs are searched by name and the first match wins.
  for (const auto& [name, x] : steps.back().outputs)
    if (name == r.output) return x;
  // A missing output gives no result, which expect_forming prints as -9.
  return std::nullopt;
}

inline bool forms(const FormingRun& r) {
  const Opt v = last_of(r);
  // bit_cast compares the exact 64-bit patterns: 1.0 matches code 1.0, while 0.0 and -0.0 differ
  // and a value that is merely close fails.
  return v && std::bit_cast<std::uint64_t>(*v) == std::bit_cast<std::uint64_t>(r.code);
}

// Every run of the given types gives its code, and each type has one.
inline void expect_forming(std::initializer_list<Built> types) {
  // Types are checked in the order given, and within each type its runs in table order.
  for (const Built& b : types) {
    std::size_t found = 0;
    for (const auto& r : forming_runs()) {
      // Only the name is compared, so a run built with other parameters still counts for the type.
      if (r.built.name != b.name) continue;
      ++found;
      // ASSERT returns from expect_forming on the first invalid candle, so no later run or type is
      // checked after a bad fixture.
      for (const auto& c : r.candles)
        ASSERT_TRUE(core::validate(c)) << b.name << " (" << r.what << "): bad fixture";
      // On failure the message shows the type, the run's note, what came out and the code wanted.
      EXPECT_TRUE(forms(r)) << b.name << " (" << r.what << ") got " << last_of(r).value_or(-9.0) << ", want "
                            << r.code;
    }
    // A listed type with no run in the table fails here.
    EXPECT_GT(found, 0u) << b.name << " has no forming run";
  }
}

}  // namespace velmor::indicators::testing
