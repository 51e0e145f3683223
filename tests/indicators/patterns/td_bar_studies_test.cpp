/*
 * Tests the parameterless TD bar studies, which compare each accepted candle with the one or two
 * accepted before it. A contract test pins each study's warm-up, 3 for TdTrap and TdDifferential
 * and 2 for the rest, along with the value on flat candles. The case table holds near misses and a
 * few TdClopwin hits that show its bounds are included. A last test shows that a refused candle is
 * skipped and does not become the previous candle.
 */
#include "indicators/patterns/td_bar_studies.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/patterns/forming_patterns.hpp"
#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace td_bar_studies_test {

using namespace testing;

// Names must be ones make accepts with an empty parameter list.
const Built kTrap = parameterless("TdTrap");
const Built kPropulsion = parameterless("TdPropulsion");
const Built kOpen = parameterless("TdOpen");
const Built kDifferential = parameterless("TdDifferential");
const Built kClopwin = parameterless("TdClopwin");
const Built kClop = parameterless("TdClop");
const Built kCamouflage = parameterless("TdCamouflage");

TEST(TdBarStudies, WarmUpsHistoryAndRefusedCandles) {
  // Flat candles: a doji inside a doji's body is the only signal.
  expect_pattern_contract(kTrap, 3);
  expect_pattern_contract(kDifferential, 3);
  expect_pattern_contract(kPropulsion, 2);
  expect_pattern_contract(kOpen, 2);
  expect_pattern_contract(kClop, 2);
  expect_pattern_contract(kCamouflage, 2);
  // Two flat candles at 10 are a doji at a previous doji's price, the case listed below that also
  // reads 1.0.
  expect_pattern_contract(kClopwin, 2, 1.0);
}

// The inside bar used by the trap cases, within 8..12.
const core::Candle kWide = K(10, 12, 8, 11);
// High 11 < 12 and low 9 > 8, so it is strictly inside kWide; the tie cases below show that equal
// highs or lows do not count.
const core::Candle kInside = K(10, 11, 9, 10);

TEST(TdBarStudies, BullishBearishAndNeither) {
  // TdClopwin traced: after K(10, 12, 9, 11.5) the body spans 10..11.5. Open 11 and close 11 both
  // lie inside it and read 1.0, open 9.9 lies below it and reads 0.0, and an open and close of 10
  // and 11.5 on the body's ends still read 1.0.
  const std::vector<PatternCase> cases = {
      {kTrap, {kWide, kInside, K(10.5, 11.6, 9.4, 11)}, 0.0, "close at the inside bar's high"},
      {kTrap, {kWide, K(10, 12, 9, 10), K(11, 12.6, 10.9, 12.5)}, 0.0, "same high as the bar before: not inside"},
      {kTrap, {kWide, K(10, 11, 8, 10), K(9.5, 9.6, 7.4, 7.5)}, 0.0, "same low as the bar before: not inside"},
      {kPropulsion, {K(10, 11, 9, 10.5), K(10.8, 10.9, 8.4, 8.5)}, 0.0, "open above the close, close below the low"},
      {kPropulsion, {K(10, 11, 9, 10.5), K(10.2, 11.6, 10.1, 11.5)}, 0.0, "open below the close, close above"},
      {kPropulsion, {K(10, 11, 9, 10.5), K(10.6, 11.2, 10.5, 11)}, 0.0, "close at the high"},
      {kOpen, {K(10, 11, 9, 10), K(8.5, 9, 8, 8.8)}, 0.0, "high reaches the low only"},
      {kOpen, {K(10, 11, 9, 10), K(9, 10, 8.5, 9.5)}, 0.0, "open at the low"},
      {kDifferential, {K(12, 12.5, 11.5, 12), K(12, 12.2, 10, 12), K(10.5, 10.8, 8, 10)}, 0.0,
       "equal closes on two bars"},
      {kDifferential, {K(12, 12.5, 11.5, 12), K(12, 12.2, 10, 11), K(10.5, 11.5, 8, 10)}, 0.0,
       "selling rises to 1.5"},
      {kClopwin, {K(10, 12, 9, 11.5), K(11, 11.5, 10.5, 11)}, 1.0, "a doji inside the previous body"},
      {kClopwin, {K(11.5, 12, 9, 10), K(10, 11.5, 10, 11.5)}, 1.0, "open and close on the body's ends"},
      {kClopwin, {K(10, 12, 9, 11.5), K(9.9, 11, 9.5, 10.5)}, 0.0, "open below the body"},
      {kClopwin, {K(10, 11, 9, 10), K(10, 10.5, 9.5, 10)}, 1.0, "a doji at a previous doji's price"},
      {kClopwin, {K(10, 11, 9, 10), K(10, 10.5, 9.5, 10.2)}, 0.0, "after a doji, a close off its price"},
      {kClop, {K(10, 10.5, 9, 9.5), K(9, 10.4, 8.8, 10)}, 0.0, "close at the previous open"},
      {kCamouflage, {K(10, 11, 9, 10.5), K(9.2, 10.3, 9, 10.2)}, 0.0, "low equal to the previous low"},
      {kCamouflage, {K(10, 11, 9, 10.5), K(10.2, 10.3, 8.8, 10.2)}, 0.0, "no rise within the bar"},
  };
  // Each case is built fresh and checked on its own run.
  for (const auto& c : cases) expect_pattern(c);
  // The runs that form each code are shared with the indicator reference.
  expect_forming({kTrap, kPropulsion, kOpen, kDifferential, kClopwin, kClop, kCamouflage});
}

// The rules compare consecutive accepted candles: a refused candle between
// two does not split them.
TEST(TdBarStudies, RefusedCandleDoesNotEnterTheHistory) {
  auto a = make(kTrap);
  ASSERT_TRUE(a);
  // A copy of the inside bar that differs only in its negative volume.
  core::Candle bad = kInside;
  bad.volume = -1.0;
  // The refused third candle gives no value, so the fourth candle is only the third accepted one
  // and is the first to reach the warm-up of 3. It is judged against kInside and kWide, and its
  // close of 11.5 is above the inside bar's high of 11, where the near-miss case with a close of
  // 11 read 0.0.
  const Values v = values_of(run(**a, {kWide, kInside, bad, K(10.5, 11.6, 10.4, 11.5)}));
  expect_same_values(v, {std::nullopt, std::nullopt, std::nullopt, 1.0}, "trap across a refused candle");
}

}  // namespace
}  // namespace velmor::indicators
