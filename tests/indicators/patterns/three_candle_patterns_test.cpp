/*
 * Checks twelve parameterless three-candle patterns against a table of hits and near misses, then
 * against the shared forming runs, then against the common contract for a three-candle window.
 * Each row names the pattern, its candles, the expected code and a label shown on failure.
 */
#include "indicators/patterns/three_candle_patterns.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"

namespace velmor::indicators {
namespace three_candle_patterns_test {

using namespace testing;

// Each pattern is built by name alone and reused by every check below.
const Built kMorningEveningStar = parameterless("MorningEveningStar");
const Built kMorningDojiStar = parameterless("MorningDojiStar");
const Built kEveningDojiStar = parameterless("EveningDojiStar");
const Built kAbandonedBaby = parameterless("AbandonedBaby");
const Built kTristar = parameterless("Tristar");
const Built kThreeInside = parameterless("ThreeInside");
const Built kThreeOutside = parameterless("ThreeOutside");
const Built kThreeSoldiersOrCrows = parameterless("ThreeSoldiersOrCrows");
const Built kAdvanceBlock = parameterless("AdvanceBlock");
const Built kStalledPattern = parameterless("StalledPattern");
const Built kIdenticalThreeCrows = parameterless("IdenticalThreeCrows");
const Built kThreeStarsInSouth = parameterless("ThreeStarsInSouth");


TEST(ThreeCandlePatterns, BullishBearishAndAbsent) {
  // Bodies shrink 1.4, 1.0, 0.8 while each candle opens inside the previous body and closes
  // higher. The table uses this run to show that ThreeSoldiersOrCrows still reports 1.0 for it.
  const core::Candle advance_block[] = {K(10, 11.5, 9.9, 11.4), K(10.5, 11.8, 10.4, 11.5), K(11, 12.5, 10.9, 11.8)};
  // Rows probe one boundary each. For the stars, they vary the star's body and whether the third
  // close reaches 0.3 into the first body. For the doji stars and the abandoned baby, they test
  // whether the gaps hold. The abandoned baby's star keeps 1.0 with a body of 0.05 at a price of
  // 100 but drops to 0.0 at 0.2. AdvanceBlock misses when its bodies grow from 1 to 1.5 and then
  // stay at 1.5.
  const std::vector<PatternCase> cases = {
      {kMorningEveningStar, {kLongDown, K(9.5, 9.8, 9.2, 9.5), K(10, 11, 9.9, 10.8)}, 1.0, "star without a body"},
      {kMorningEveningStar, {kLongDown, K(9.5, 9.8, 9.2, 9.6), K(10, 11, 9.9, 10.5)}, 0.0, "close short of 0.3"},
      {kMorningEveningStar, {kLongDown, K(9.5, 10.6, 9.2, 10.5), K(10, 11, 9.9, 10.8)}, 0.0, "star body 1"},
      {kMorningDojiStar, {kLongDown, K(9.5, 9.8, 9.2, 9.52), K(9.5, 11, 9.4, 10.8)}, 0.0, "no gap up"},
      {kMorningDojiStar, {kLongUp, K(12.5, 12.8, 12.2, 12.48), K(12.3, 12.4, 11, 11.2)}, 0.0, "an evening star"},
      {kEveningDojiStar, {kLongUp, K(12.5, 12.8, 12.2, 12.48), K(12.3, 12.4, 11, 11.5)}, 0.0, "close short of 0.3"},
      {kEveningDojiStar, {kLongUp, K(12.5, 12.8, 12.2, 12.7), K(12.3, 12.4, 11, 11.2)}, 0.0, "star body 0.2"},
      {kAbandonedBaby, {K(110, 111, 101, 102), K(100, 100.3, 99.8, 100.05), K(101, 104, 100.5, 103)}, 1.0,
       "star body 0.05 at 100"},
      {kAbandonedBaby, {K(110, 111, 101, 102), K(100, 100.3, 99.8, 100.2), K(101, 104, 100.5, 103)}, 0.0,
       "star body 0.2 at 100"},
      {kAbandonedBaby, {kLongDown, K(9, 9.9, 8.5, 9.005), K(10, 11, 9.6, 10.8)}, 0.0, "shadows overlap"},
      {kTristar, {K(11, 11.5, 10.5, 11.02), K(10, 10.5, 9.5, 10.02), K(11, 11.5, 10.5, 11.4)}, 0.0, "no third doji"},
      {kThreeInside, {kLongDown, K(10.5, 11.2, 10.4, 11), K(11, 12, 10.9, 11.8)}, 0.0, "close below c2's open"},
      {kThreeOutside, {K(11, 11.2, 9.9, 10.5), K(10.2, 12.2, 10.1, 12), K(12, 12.8, 11.5, 11.9)}, 0.0,
       "third candle bearish"},
      {kThreeSoldiersOrCrows, {K(10, 11.2, 9.9, 11), K(11, 12.2, 10.9, 12), K(12, 13.2, 11.9, 13)}, 1.0,
       "opens exactly at the previous close"},
      {kThreeSoldiersOrCrows, {K(10, 11.2, 9.9, 11), K(10.5, 12.2, 10.4, 12), K(12.5, 13.2, 12.4, 13)}, 0.0,
       "third opens above the second close"},
      {kThreeSoldiersOrCrows, {advance_block[0], advance_block[1], advance_block[2]}, 1.0, "still soldiers"},
      {kAdvanceBlock, {K(10, 11.2, 9.9, 11), K(10.5, 12.2, 10.4, 12), K(11.5, 13.2, 11.4, 13)}, 0.0,
       "bodies not shrinking"},
      {kStalledPattern, {K(10, 11.1, 9.9, 11), K(11, 12.6, 10.9, 12.5), K(12.2, 13, 12.1, 12.6)}, 0.0,
       "third opens 0.3 below c1's close"},
      {kIdenticalThreeCrows, {K(13, 13.1, 11.9, 12), K(12.5, 12.6, 10.9, 11), K(11, 11.1, 9.9, 10)}, 0.0,
       "c1 opens 0.5 above c2's close"},
      {kThreeStarsInSouth, {K(12, 12.2, 8, 10), K(11, 11.2, 9.5, 10.2), K(10.6, 10.7, 10.3, 10.3)}, 0.0,
       "upper shadow 0.1"},
  };
  // expect_pattern checks each row's code on its own. expect_forming then takes all twelve
  // patterns at once.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kMorningEveningStar, kMorningDojiStar, kEveningDojiStar, kAbandonedBaby, kTristar, kThreeInside,
                  kThreeOutside, kThreeSoldiersOrCrows, kAdvanceBlock, kStalledPattern, kIdenticalThreeCrows,
                  kThreeStarsInSouth});
}

// Three is the window each pattern reads, and the same contract check runs for all twelve.
TEST(ThreeCandlePatterns, WarmUpAndBadCandles) {
  for (const auto& b : {kMorningEveningStar, kMorningDojiStar, kEveningDojiStar, kAbandonedBaby, kTristar,
                        kThreeInside, kThreeOutside, kThreeSoldiersOrCrows, kAdvanceBlock, kStalledPattern,
                        kIdenticalThreeCrows, kThreeStarsInSouth}) {
    // AbandonedBaby's flat star is a doji by price, but its gaps fail.
    expect_pattern_contract(b, 3);
  }
}

}  // namespace
}  // namespace velmor::indicators
