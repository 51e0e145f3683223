/*
 * Checks ten parameterless three-candle gap patterns against a table of mostly near misses, then
 * against the shared forming runs, then against the common contract for a three-candle window.
 * Each row names the pattern, its candles, the expected code and a label shown on failure.
 */
#include "indicators/patterns/three_candle_gap_patterns.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace three_candle_gap_patterns_test {

using namespace testing;

// Each pattern is built by name alone and reused by every check below.
const Built kUpsideGapTwoCrows = parameterless("UpsideGapTwoCrows");
const Built kTwoCrows = parameterless("TwoCrows");
const Built kUpsideGapThreeMethods = parameterless("UpsideGapThreeMethods");
const Built kDownsideGapThreeMethods = parameterless("DownsideGapThreeMethods");
const Built kTasukiGap = parameterless("TasukiGap");
const Built kGapSideBySideWhite = parameterless("GapSideBySideWhite");
const Built kUniqueThreeRiver = parameterless("UniqueThreeRiver");
const Built kStickSandwich = parameterless("StickSandwich");
const Built kTowerTopBottom = parameterless("TowerTopBottom");
const Built kHikkake = parameterless("Hikkake");

TEST(ThreeCandleGapPatterns, BullishBearishAndAbsent) {
  // Most rows sit just outside one rule and expect 0.0. TasukiGap is pinned at both edges, closing
  // exactly at c1's open or at c2's close. StickSandwich hits at a close 0.2 below and misses at
  // 0.3 away, so its tolerance lies between those distances. TowerTopBottom reports -1.0 when the
  // middle candle is flat, but not when that body is too big.
  const std::vector<PatternCase> cases = {
      {kUpsideGapTwoCrows, {kUp, K(13, 13.2, 12.4, 12.5), K(13.2, 13.4, 11.7, 11.8)}, 0.0, "gap filled"},
      {kTwoCrows, {kUp, K(13, 13.2, 12.4, 12.5), K(12.8, 12.9, 9.4, 9.5)}, 0.0, "closes below c2's open"},
      {kUpsideGapThreeMethods, {kUp, kGapUp, K(13, 13.1, 12.1, 12.2)}, 0.0, "gap still open"},
      {kDownsideGapThreeMethods, {kDown, kGapDown, K(9, 9.9, 8.9, 9.8)}, 0.0, "gap still open"},
      {kTasukiGap, {kUp, kGapUp, K(13, 13.1, 12.4, 12.5)}, 0.0, "closes exactly at c1's open"},
      {kTasukiGap, {kUp, kGapUp, K(13, 13.1, 11.9, 12)}, 0.0, "closes exactly at c2's close"},
      {kTasukiGap, {kDown, kGapDown, K(9, 10.1, 8.9, 10)}, 0.0, "closes exactly at c2's close"},
      {kGapSideBySideWhite, {K(10, 11.2, 9.9, 11), K(12, 13.1, 11.9, 13), K(12.05, 15.5, 12, 15.1)}, 0.0,
       "third body more than twice the second"},
      {kGapSideBySideWhite, {K(10, 11.2, 9.9, 11), K(12, 13.1, 11.9, 13), K(12.5, 13.6, 12.4, 13.5)}, 0.0,
       "opens 0.5 apart"},
      {kUniqueThreeRiver, {kLongDown, K(11, 11.1, 9.5, 10.5), K(10, 10.6, 9.6, 10.1)}, 0.0, "high above c1's close"},
      {kStickSandwich, {kLongDown, K(10.5, 11.6, 10.2, 11.5), K(12, 12.1, 9.7, 9.8)}, 1.0, "closes 0.2 below"},
      {kStickSandwich, {kLongDown, K(10.5, 11.6, 10.2, 11.5), K(12, 12.1, 9.9, 10.3)}, 0.0, "closes 0.3 away"},
      {kTowerTopBottom, {K(10, 12.1, 9.9, 12), flat(12), K(12, 12.1, 9.9, 10)}, -1.0, "c1 of zero range is small"},
      {kTowerTopBottom, {K(10, 12.1, 9.9, 12), K(12, 13, 11.9, 12.9), K(12, 12.1, 9.9, 10)}, 0.0, "c1 body too big"},
      {kHikkake, {kMother, kInside, K(10.5, 11, 10, 10.8)}, 0.0, "stays inside"},
      {kHikkake, {kMother, kInside, K(10.5, 12, 9, 10.8)}, 0.0, "engulfs the inside bar"},
      {kHikkake, {kMother, K(10.5, 12, 9.5, 11), K(10, 11, 9, 9.5)}, 0.0, "c1 shares c2's high"},
  };
  // expect_pattern checks each row's code on its own. expect_forming then takes all ten patterns
  // at once.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kUpsideGapTwoCrows, kTwoCrows, kUpsideGapThreeMethods, kDownsideGapThreeMethods, kTasukiGap,
                  kGapSideBySideWhite, kUniqueThreeRiver, kStickSandwich, kTowerTopBottom, kHikkake});
}

// Three is the window each pattern reads, and the same contract check runs for all ten.
TEST(ThreeCandleGapPatterns, WarmUpAndBadCandles) {
  for (const auto& b : {kUpsideGapTwoCrows, kTwoCrows, kUpsideGapThreeMethods, kDownsideGapThreeMethods,
                        kTasukiGap, kGapSideBySideWhite, kUniqueThreeRiver, kStickSandwich, kTowerTopBottom,
                        kHikkake})
    expect_pattern_contract(b, 3);
}

}  // namespace
}  // namespace velmor::indicators
