#include "indicators/candle/atr_trailing_stops.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace atr_trailing_stops_test {

using namespace testing;

// A candle without time or volume: open, high, low, close.
core::Candle ohlc(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

// The stops whose parameters are (period, multiplier).
constexpr std::array<const char*, 4> kTwoParamTypes = {"AtrTrailingStop", "SuperTrend", "VoltyStop", "YoyoExit"};

std::vector<Built> every_type(std::uint64_t n) {
  return {{"AtrTrailingStop", {U(n), F(2.0)}},
          {"SuperTrend", {U(n), F(3.0)}},
          {"AtrRatchet", {U(n), F(2.0), F(0.25)}},
          {"VoltyStop", {U(n), F(1.5)}},
          {"YoyoExit", {U(n), F(1.5)}}};
}

std::vector<Step> steps_for(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return run(**a, cs);
}

// Each step's (value, direction), for the two-output stops.
std::vector<std::pair<double, double>> sided(const std::vector<Step>& steps) {
  std::vector<std::pair<double, double>> out;
  for (const auto& s : steps) {
    EXPECT_TRUE(s.value);
    EXPECT_EQ(s.outputs.size(), 2u);
    if (!s.value || s.outputs.size() != 2) return out;
    EXPECT_EQ(s.outputs[0].first, "value");
    EXPECT_EQ(s.outputs[1].first, "direction");
    EXPECT_EQ(s.outputs[0].second, *s.value);
    out.emplace_back(*s.value, s.outputs[1].second);
  }
  return out;
}

using Sided = std::vector<std::pair<double, double>>;

TEST(AtrTrailingStops, ConstructionChecksMultiplierBeforePeriod) {
  const auto mult = core::IndicatorError::multiplier_not_positive();
  for (const char* name : kTwoParamTypes) {
    for (double m : {0.0, -0.0, -1.0}) {
      expect_refused({{name, {U(14), F(m)}}, mult});
      expect_refused({{name, {U(kMax + 1), F(m)}}, mult});
    }
    expect_refused({{name, {U(0), F(1.0)}}, core::IndicatorError::period_zero()});
    expect_refused({{name, {U(kMax + 1), F(1.0)}}, core::IndicatorError::max_period()});
    EXPECT_TRUE(make({name, {U(kMax), F(5e-324)}})) << name;
  }
  expect_refused({{"AtrRatchet", {U(14), F(0.0), F(1.0)}}, mult});
  expect_refused({{"AtrRatchet", {U(kMax + 1), F(1.0), F(-2.0)}}, mult});
  expect_refused({{"AtrRatchet", {U(0), F(1.0), F(1.0)}}, core::IndicatorError::period_zero()});
  expect_refused({{"AtrRatchet", {U(kMax + 1), F(1.0), F(1.0)}}, core::IndicatorError::max_period()});
  EXPECT_TRUE(make({"AtrRatchet", {U(kMax), F(5e-324), F(5e-324)}}));
}

TEST(AtrTrailingStops, WarmUpIsThePeriod) {
  for (std::uint64_t n : {1u, 3u, 14u}) {
    for (const auto& b : every_type(n)) {
      expect_warm_up({b, n});
    }
  }
}

TEST(AtrTrailingStops, SeededAtrIsTheMeanOfTheFirstTrueRanges) {
  // True ranges 2 (high - low), 3 and 4; then fma(3, 2, 1) / 3.
  const Candles cs = {ohlc(10, 11, 9, 10), ohlc(12, 13, 11, 12), ohlc(9, 10, 8, 8), ohlc(8, 8.5, 7.5, 8)};
  const double seed = ((2.0 + 3.0) + 4.0) / 3.0;
  const double next = std::fma(seed, 2.0, 1.0) * (1.0 / 3.0);
  EXPECT_EQ(values_of(steps_for({"AtrTrailingStop", {U(3), F(1.0)}}, cs)),
            (Values{std::nullopt, std::nullopt, 8.0 - seed, std::max(8.0 - next, 8.0 - seed)}));
}

TEST(AtrTrailingStops, AtrTrailingStopRatchetsAndCrosses) {
  // n = 1: the ATR is each candle's true range; m = 1.
  const Candles cs = {
      ohlc(10, 11, 9, 10),   // tr 2: first stop below the close, 8
      ohlc(10, 12, 10, 12),  // tr 2: long, ratchets to 10
      ohlc(11, 11, 10, 10),  // tr 2: a close on the stop crosses down, 12
      ohlc(11, 11, 9, 9),    // tr 2: short, ratchets to min(11, 12)
      ohlc(13, 14, 12, 14),  // tr 5: crosses up, 14 - 5
  };
  EXPECT_EQ(values_of(steps_for({"AtrTrailingStop", {U(1), F(1.0)}}, cs)),
            (Values{8.0, 10.0, 12.0, 11.0, 9.0}));
}

TEST(AtrTrailingStops, SuperTrendBandsAndDirection) {
  const Candles cs = {
      ohlc(10, 11, 9, 10),   // mid 10, band 2: first value mid - band, +1
      ohlc(10, 12, 10, 12),  // lower band rises to 9
      ohlc(9, 9, 5, 5),      // band 7: close under the lower band, -1, upper 12
      ohlc(10, 12, 10, 12),  // a close on the upper band keeps -1
      ohlc(13, 14, 12, 13),  // above the upper band: +1, lower 11
  };
  EXPECT_EQ(sided(steps_for({"SuperTrend", {U(1), F(1.0)}}, cs)),
            (Sided{{8.0, 1.0}, {9.0, 1.0}, {12.0, -1.0}, {12.0, -1.0}, {11.0, 1.0}}));
}

TEST(AtrTrailingStops, AtrRatchetStepsUntilCrossedThenFlipsOnce) {
  // A flat market: the ATR stays 2, k1 = 2, k2 = 0.5.
  const Candles flat(12, ohlc(10, 11, 9, 10));
  // The long stop rises by 1 a bar; a close on it does not flip; above the
  // close it flips to 10 + 4 with direction -1 and moves no further that
  // bar; the short stop then falls by 1 until the close is above it.
  EXPECT_EQ(sided(steps_for({"AtrRatchet", {U(1), F(2.0), F(0.5)}}, flat)),
            (Sided{{6.0, 1.0},
                   {7.0, 1.0},
                   {8.0, 1.0},
                   {9.0, 1.0},
                   {10.0, 1.0},
                   {14.0, -1.0},
                   {13.0, -1.0},
                   {12.0, -1.0},
                   {11.0, -1.0},
                   {10.0, -1.0},
                   {6.0, 1.0},
                   {7.0, 1.0}}));
}

TEST(AtrTrailingStops, VoltyStopFollowsTheExtremeClose) {
  const Candles cs = {
      ohlc(10, 11, 9, 10),  // band 2: 10 - 2
      ohlc(12, 13, 11, 12),  // band 3: extreme 12
      ohlc(9, 10, 8, 8),    // band 4: a close on extreme - band does not flip
      ohlc(5, 6, 4, 5),     // band 4: flips short, 5 + 4
      ohlc(5, 6, 4, 4),     // band 2: extreme 4
      ohlc(7, 8, 7, 8),     // band 4: a close on extreme + band does not flip
      ohlc(9, 10, 9, 10),   // band 2: flips long, 10 - 2
  };
  EXPECT_EQ(values_of(steps_for({"VoltyStop", {U(1), F(1.0)}}, cs)),
            (Values{8.0, 9.0, 8.0, 9.0, 6.0, 8.0, 8.0}));
}

TEST(AtrTrailingStops, YoyoExitFreezesWhereHitUntilClearedByABand) {
  const Candles cs = {
      ohlc(10, 11, 9, 10),    // band 2: 8
      ohlc(12, 13, 11, 12),   // band 3: ratchets to 9
      ohlc(8, 9, 7, 8),       // hit: the value is the old stop
      ohlc(10, 11, 9, 11),    // band 3: 11 is not above 9 + 3, frozen
      ohlc(13, 14, 12, 13),   // band 3: 13 > 12, re-armed at 13 - 3
  };
  EXPECT_EQ(values_of(steps_for({"YoyoExit", {U(1), F(1.0)}}, cs)),
            (Values{8.0, 9.0, 9.0, 9.0, 10.0}));
}

}  // namespace
}  // namespace velmor::indicators
