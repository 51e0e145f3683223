#include "indicators/patterns/td_sequential.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace td_sequential_test {

using namespace testing;
using Error = core::IndicatorError;

Built sequential(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
  return {"TdSequential", {U(a), U(b), U(c), U(d)}};
}
Built countdown(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
  return {"TdCountdown", {U(a), U(b), U(c), U(d)}};
}
Built combo(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
  return {"TdCombo", {U(a), U(b), U(c), U(d)}};
}

TEST(TdSequentialFamily, ConstructionChecks) {
  for (auto make_row : {&sequential, &countdown, &combo}) {
    for (int zero = 0; zero < 4; ++zero) {
      std::vector<std::uint64_t> p = {4, 9, 2, 13};
      p[static_cast<std::size_t>(zero)] = 0;
      expect_refused({make_row(p[0], p[1], p[2], p[3]), Error::period_zero()});
      p[static_cast<std::size_t>(zero)] = kMax + 1;
      expect_refused({make_row(p[0], p[1], p[2], p[3]), Error::max_period()});
    }
    // Zeros are reported before look-backs too long to hold.
    expect_refused({make_row(kHuge, 9, kHuge, 0), Error::period_zero()});
    auto a = make(make_row(kMax, kMax, kMax, kMax));
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), kMax + 1);
  }
}

TEST(TdSequentialFamily, WarmUps) {
  const std::vector<WarmUpCase> cases = {
      {sequential(4, 9, 2, 13), 5}, {countdown(4, 9, 2, 13), 5}, {combo(4, 9, 2, 13), 5},
      {sequential(2, 3, 6, 4), 7},  {countdown(1, 2, 1, 3), 2},  {combo(3, 2, 1, 3), 4},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
}

// Thirty falling closes: the setup holds at 9 from the 13th candle, which
// arms the buy side; the countdown runs from that bar to 13 and stays.
TEST(TdSequential, ThirtyFallingCloses) {
  Candles cs;
  for (int i = 0; i < 30; ++i) cs.push_back(around(100.0 - i));
  Values setup, count, direction, single;
  for (int i = 1; i <= 30; ++i) {
    if (i <= 4) {
      for (auto* v : {&setup, &count, &direction, &single}) v->push_back(std::nullopt);
      continue;
    }
    setup.push_back(double(std::min(9, i - 4)));
    count.push_back(i < 13 ? 0.0 : double(std::min(13, i - 12)));
    direction.push_back(i < 13 ? 0.0 : 1.0);
    single.push_back(count.back());
  }
  const Built b = sequential(4, 9, 2, 13);
  expect_same_values(values_through(b, cs), setup, "value");
  expect_same_values(output_through(b, cs, "setup"), setup, "setup");
  expect_same_values(output_through(b, cs, "countdown"), count, "countdown");
  expect_same_values(output_through(b, cs, "direction"), direction, "direction");
  expect_same_values(values_through(countdown(4, 9, 2, 13), cs), single, "TdCountdown");
}

// The thirteenth countdown bar needs a low at or below the close of the
// eighth (81 here): after a bounce, a bar that meets the close rule with a
// low of 89.5 leaves the count at 12; a later one with a low of 69.5 counts.
TEST(TdSequential, LastCountdownBarNeedsTheStoredClose) {
  Candles cs;
  for (int i = 0; i < 24; ++i) cs.push_back(around(100.0 - i));  // countdown 12 at candle 24
  cs.push_back(around(95.0));
  cs.push_back(around(96.0));
  cs.push_back(around(90.0));
  cs.push_back(around(70.0));
  const Values got = values_through(countdown(4, 9, 2, 13), cs);
  ASSERT_EQ(got.size(), 28u);
  EXPECT_TRUE(same(got[19], 8.0));
  EXPECT_TRUE(same(got[23], 12.0));
  EXPECT_TRUE(same(got[24], 12.0));
  EXPECT_TRUE(same(got[25], 12.0));
  EXPECT_TRUE(same(got[26], 12.0)) << "close rule met, low above the stored close";
  EXPECT_TRUE(same(got[27], 13.0));
  const Values setup = values_through(sequential(4, 9, 2, 13), cs);
  expect_same_values(Values(setup.begin() + 24, setup.end()), {-1.0, -2.0, -3.0, 1.0}, "setup after the bounce");
}

// A sell setup completing while the buy countdown stands at 7 clears both
// counts; the arming bar reads -0.0, or -1.0 when it is a sell countdown bar.
TEST(TdSequential, OppositeSetupResetsTheCountdown) {
  for (const double bounce_high : {93.5, 94.5}) {
    Candles cs;
    for (int i = 0; i < 9; ++i) cs.push_back(around(100.0 - i));  // closes 100 .. 92
    cs.push_back(hl(93.0, bounce_high, 92.5));
    cs.push_back(around(94.0));
    const Built b = sequential(1, 2, 1, 13);
    const double armed_count = bounce_high == 93.5 ? -1.0 : -0.0;
    expect_same_values(output_through(b, cs, "countdown"),
                       {std::nullopt, 0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 7.0, armed_count}, "countdown");
    expect_same_values(output_through(b, cs, "direction"),
                       {std::nullopt, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, -1.0}, "direction");
    expect_same_values(values_through(b, cs), {std::nullopt, 1.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, -1.0, -2.0},
                       "setup");
  }
}

TEST(TdSequential, EqualClosesEndBothSetups) {
  const Candles cs = {around(100), around(99), around(99), around(100), around(100), around(101)};
  expect_same_values(values_through(sequential(1, 9, 1, 13), cs), {std::nullopt, 1.0, 0.0, -1.0, 0.0, -1.0},
                     "setup");
}

// The combo countdown bar needs a strictly lower close and a low at or
// below the previous low on top of the sequential close rule.
TEST(TdCombo, StricterCountdownBar) {
  const Candles cs = {hl(100, 100.5, 99.5), hl(99, 100, 99), hl(99, 99.5, 98), hl(98.5, 99, 98.5),
                      hl(98, 98.5, 97.5)};
  expect_same_values(values_through(combo(1, 1, 1, 5), cs), {std::nullopt, 1.0, 1.0, 1.0, 2.0}, "combo");
  expect_same_values(values_through(countdown(1, 1, 1, 5), cs), {std::nullopt, 1.0, 2.0, 2.0, 3.0}, "countdown");
}

// With a countdown length of 5 or less nothing is stored and the last bar
// needs no low test; counts stop at the length.
TEST(TdCountdown, ShortCountdownStopsAtItsLength) {
  Candles cs;
  for (int i = 0; i < 8; ++i) cs.push_back(around(100.0 - i));
  expect_same_values(values_through(countdown(1, 1, 1, 3), cs),
                     {std::nullopt, 1.0, 2.0, 3.0, 3.0, 3.0, 3.0, 3.0}, "countdown");
  expect_same_values(values_through(combo(1, 1, 1, 3), cs),
                     {std::nullopt, 1.0, 2.0, 3.0, 3.0, 3.0, 3.0, 3.0}, "combo");
}

}  // namespace
}  // namespace velmor::indicators
