/*
 * Checks the four TD window oscillators, each built by name through the shared fixture.
 * Construction refusals follow a fixed order of checks, warm-up counts follow each period, and the
 * values from short candle runs match sums worked by hand.
 */
#include "indicators/patterns/td_window_oscillators.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace td_window_oscillators_test {

using namespace testing;
using Error = core::IndicatorError;

// Each builder pairs a registry name with its periods wrapped by U. The moving average takes two
// periods and the others take one.
Built demarker(std::uint64_t n) { return {"TdDeMarker", {U(n)}}; }
Built pressure(std::uint64_t n) { return {"TdPressure", {U(n)}}; }
Built rei(std::uint64_t n) { return {"TdRei", {U(n)}}; }
Built td_ma(std::uint64_t a, std::uint64_t b) { return {"TdMovingAverage", {U(a), U(b)}}; }

// Pressure needs volume, so this builder sets open, high, low, close and volume after a leading
// zero field.
core::Candle ohlcv(double o, double h, double l, double c, double v) { return {0, o, h, l, c, v}; }

TEST(TdWindowOscillators, ConstructionChecksInOrder) {
  // Must match the refusal message word for word, because invalid_period carries it.
  const std::string order = "TD moving average ST1 period must be strictly less than ST2";
  // The pairs fix the order of checks. td_ma(0, kHuge) reports zero before order, and td_ma(kHuge,
  // 3) reports order before the maximum. td_ma(kMax + 1, kMax + 2) passes the order check, so the
  // maximum is what fails.
  const std::vector<Refusal> cases = {
      {demarker(0), Error::period_zero()},
      {demarker(kMax + 1), Error::max_period()},
      {pressure(0), Error::period_zero()},
      {pressure(kMax + 1), Error::max_period()},
      {rei(0), Error::period_zero()},
      {rei(kMax + 1), Error::max_period()},
      {td_ma(0, kHuge), Error::period_zero()},
      {td_ma(3, 0), Error::period_zero()},
      {td_ma(3, 3), Error::invalid_period(order)},
      {td_ma(kHuge, 3), Error::invalid_period(order)},
      {td_ma(kMax + 1, kMax + 2), Error::max_period()},
      {td_ma(3, kMax + 1), Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
}

TEST(TdWindowOscillators, WarmUps) {
  // DeMarker waits n + 1 bars, pressure n, REI n + 8 and the moving average its second period, so
  // rei(14) gives 22.
  const std::vector<WarmUpCase> cases = {
      {demarker(1), 2}, {demarker(14), 15}, {pressure(1), 1}, {pressure(14), 14},
      {rei(1), 9},      {rei(14), 22},      {td_ma(3, 5), 5}, {td_ma(1, 30), 30},
  };
  for (const auto& c : cases) {
    expect_warm_up(c);
  }
  // The REI offset of eight still holds at the largest accepted period.
  auto a = make(rei(kMax));
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), kMax + 8);
}

TEST(TdDeMarker, ShareOfUpwardExtensions) {
  // Worked for period 2. Bar 3 has ups 2 and 0 against downs 0 and 2, giving 2 / 4 = 0.5. Bar 4
  // averages the ups to 1.5 and the downs to 1, giving 1.5 / 2.5 = 0.6.
  const Candles cs = {hl(9.5, 10, 9), hl(11, 12, 10), hl(10, 11, 8), hl(12, 14, 9)};
  // ups 2, 0, 3; downs 0, 2, 0 (a negative difference counts 0).
  const double up = (-0.0 + 0.0 + 3.0) / 2.0;
  const double down = (-0.0 + 2.0 + 0.0) / 2.0;
  expect_same_values(values_through(demarker(2), cs), {std::nullopt, std::nullopt, 0.5, up / (down + up)},
                     "demarker");
  // With no extension either way, the value is 0.5 from the fourth bar on.
  const Candles flat(6, hl(10, 11, 9));
  expect_same_values(values_through(demarker(3), flat), {std::nullopt, std::nullopt, std::nullopt, 0.5, 0.5, 0.5},
                     "flat");
}

TEST(TdPressure, VolumeWeightedPressure) {
  // A candle with high = low adds no pressure but its volume counts.
  const Candles cs = {ohlcv(10, 13, 9, 12, 100), ohlcv(11, 11, 11, 11, 300), ohlcv(11, 12, 10, 10, 0)};
  // Bar 2 with period 2: the first candle adds (12 - 10) / 4 * 100 = 50 and the high-equals-low
  // candle adds 0. That is a mean of 25, times 100, over the mean volume 200, so 12.5.
  const double first = (((-0.0 + (2.0 / 4.0) * 100.0 + 0.0) / 2.0) * 100.0) / ((-0.0 + 100.0 + 300.0) / 2.0);
  const double second = (((-0.0 + 0.0 + (-1.0 / 2.0) * 0.0) / 2.0) * 100.0) / ((-0.0 + 300.0 + 0.0) / 2.0);
  expect_same_values(values_through(pressure(2), cs), {std::nullopt, first, second}, "pressure");
  // Zero volume throughout gives 0, not NaN.
  const Candles quiet(3, ohlcv(10, 12, 9, 11, 0));
  expect_same_values(values_through(pressure(2), quiet), {std::nullopt, 0.0, 0.0}, "zero volume");
}

TEST(TdRei, FirstValueOfOneBar) {
  // Eight equal candles fill the rei(1) warm-up of nine, so only the appended candle has a value.
  Candles base(8, hl(9.5, 10, 9));
  struct Case {
    std::string what;
    Candles before;  // replaces the first two candles
    core::Candle last;
    double want;
  };
  const std::vector<Case> cases = {
      // high 12 reaches the low five back; score (12 - 10) + (9.5 - 9) = range.
      {"expansion", {}, hl(10, 12, 9.5), 100.0},
      {"same high and low as two back", {}, hl(9.5, 10, 9), 0.0},
      // Far below the window and with closes seven and eight back above the
      // high two back: both qualifiers fail, the range still counts.
      {"no qualifier", {hl(20, 21, 19), hl(20, 21, 19)}, hl(4.5, 5, 4), 0.0},
  };
  for (const auto& c : cases) {
    Candles cs = base;
    // Overwrites from the front only as many candles as the case supplies, leaving the rest of
    // base as it is.
    for (std::size_t i = 0; i < c.before.size(); ++i) cs[i] = c.before[i];
    cs.push_back(c.last);
    Values want(8, std::nullopt);
    want.push_back(c.want);
    expect_same_values(values_through(rei(1), cs), want, c.what);
  }
}

TEST(TdRei, StaysWithinHundred) {
  auto a = make(rei(3));
  ASSERT_TRUE(a);
  for (const auto& s : run(**a, rough_candles(300)))
    if (s.value) {
      EXPECT_GE(*s.value, -100.0);
      EXPECT_LE(*s.value, 100.0);
    }
}

TEST(TdMovingAverage, TwoAveragesOfTheMidpoint) {
  Candles cs;
  // Midpoints 1 to 6 with (3, 5). At bar 5, ST1 is the mean of 3, 4, 5 = 4 and ST2 the mean of 1
  // to 5 = 3. At bar 6 they are 5 and 4, and neither has a value before the longer period fills.
  for (int i = 1; i <= 6; ++i) cs.push_back(hl(i, i + 0.5, i - 0.5));  // midpoints 1 .. 6
  const Built b = td_ma(3, 5);
  expect_same_values(values_through(b, cs), {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4.0, 5.0},
                     "st1");
  expect_same_values(output_through(b, cs, "st2"),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3.0, 4.0}, "st2");
}

}  // namespace
}  // namespace velmor::indicators
