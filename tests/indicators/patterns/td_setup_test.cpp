#include "indicators/patterns/td_setup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace td_setup_test {

using namespace testing;
using Error = core::IndicatorError;

Built setup(std::uint64_t a, std::uint64_t b) { return {"TdSetup", {U(a), U(b)}}; }
Built lines(std::uint64_t a, std::uint64_t b) { return {"TdLines", {U(a), U(b)}}; }
Built risk(std::uint64_t a, std::uint64_t b) { return {"TdRiskLevel", {U(a), U(b)}}; }

TEST(TdSetupFamily, ConstructionChecks) {
  for (auto make_row : {&setup, &lines, &risk}) {
    expect_refused({make_row(0, 9), Error::period_zero()});
    expect_refused({make_row(4, 0), Error::period_zero()});
    expect_refused({make_row(kHuge, 0), Error::period_zero()});
    expect_refused({make_row(kMax + 1, 9), Error::max_period()});
    expect_refused({make_row(4, kMax + 1), Error::max_period()});
    auto a = make(make_row(kMax, kMax));
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), kMax + 1);
  }
}

TEST(TdSetupFamily, WarmUps) {
  for (const Built& b : {setup(4, 9), setup(1, 2), lines(1, 2), lines(2, 3), risk(1, 2), risk(2, 3)}) {
    expect_warm_up({b, b.params[0].count + 1});
  }
  // The levels wait for their first completed setup, on the 3rd candle at
  // the earliest with (1, 2).
  const Candles rising = {around(100), around(101), around(102)};
  EXPECT_EQ(values_through(lines(1, 2), rising)[1], std::nullopt);
  EXPECT_TRUE(values_through(lines(1, 2), rising)[2].has_value());
  EXPECT_TRUE(values_through(risk(1, 2), rising)[2].has_value());
}

TEST(TdSetup, FallingClosesAndAnEqualClose) {
  Candles cs;
  for (int i = 0; i < 15; ++i) cs.push_back(around(100.0 - i));
  cs.push_back(around(89.0));  // equal to the close four bars back
  cs.push_back(around(84.0));
  expect_same_values(values_through(setup(4, 9), cs),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0,
                      9.0, 9.0, 9.0, 0.0, 1.0},
                     "setup");
  const Candles up = {around(100), around(101), around(102), around(102), around(101)};
  expect_same_values(values_through(setup(1, 9), up), {std::nullopt, -1.0, -2.0, 0.0, 1.0}, "mixed");
}

// A completed sell setup draws support only (value NaN); the run low keeps
// moving while the run lasts; a buy setup draws resistance; a later buy
// setup replaces it with the high of its own run alone.
TEST(TdLines, LevelsOfCompletedSetups) {
  const Candles cs = {
      hl(100, 100.5, 99.5), hl(101, 101.5, 100.5), hl(102, 102.5, 101.5), hl(103, 103.5, 99.0),
      hl(102, 102.5, 101.5), hl(101, 104.0, 100.5), hl(101, 101.5, 100.5), hl(100, 100.5, 99.5),
      hl(99, 99.5, 98.5),
  };
  const Built b = lines(1, 2);
  expect_same_values(values_through(b, cs),
                     {std::nullopt, std::nullopt, kNan, kNan, kNan, 104.0, 104.0, 104.0, 100.5}, "resistance value");
  expect_same_values(output_through(b, cs, "resistance"),
                     {std::nullopt, std::nullopt, kNan, kNan, kNan, 104.0, 104.0, 104.0, 100.5}, "resistance");
  expect_same_values(output_through(b, cs, "support"),
                     {std::nullopt, std::nullopt, 100.5, 99.0, 99.0, 99.0, 99.0, 99.0, 99.0}, "support");
}

TEST(TdRiskLevel, LevelsOneTrueRangeBeyondTheExtreme) {
  // Setup length 1: the first buy bar sets the level at its low minus its
  // own true range, max(2.5, 0.5, 3).
  const Candles first = {hl(100, 101, 99), hl(98, 99.5, 97)};
  expect_same_values(output_through(risk(1, 1), first, "buy_risk"), {std::nullopt, 94.0}, "first buy bar");
  expect_same_values(output_through(risk(1, 1), first, "sell_risk"), {std::nullopt, kNan}, "no sell level");

  // A low touched again keeps the earlier bar's range (4, not 2.5); a higher
  // high in the sell run takes its own bar's range.
  const Candles cs = {hl(100, 101, 99),  hl(98, 99, 96),     hl(97, 98.5, 96), hl(96.5, 97, 96.2),
                      hl(97.5, 99, 96.5), hl(98, 98.8, 97.5), hl(99, 100, 98.5)};
  const Built b = risk(1, 3);
  expect_same_values(values_through(b, cs), {std::nullopt, std::nullopt, std::nullopt, 92.0, 92.0, 92.0, 92.0},
                     "value");
  expect_same_values(output_through(b, cs, "sell_risk"),
                     {std::nullopt, std::nullopt, std::nullopt, kNan, kNan, kNan, 102.0}, "sell_risk");
}

}  // namespace
}  // namespace velmor::indicators
