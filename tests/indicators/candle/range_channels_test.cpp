/*
 * Tests four channel indicators built by name: Donchian, HurstChannel, MurreyMathLines and
 * ProjectionBands. It checks which refusal each gives for bad parameters and in what order, that
 * each warms up over its period, worked values for small candle sets, and, for the three window
 * channels, every value against a direct scan of the highs and lows in the window.
 */
#include "indicators/candle/range_channels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"
#include "core/numeric.hpp"

namespace velmor::indicators {
namespace range_channels_test {

using namespace testing;
using Error = core::IndicatorError;

// Builds the indicator, runs it over every candle and returns the outputs of the final step.
Outputs last_outputs(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  // A failed build is already recorded by the expectation above; empty outputs make the later
  // comparison fail as well.
  if (!a) return {};
  return run(**a, cs).back().outputs;
}

// The order matters: HurstChannel with period 0 and multiplier 0 reports the multiplier, so the
// multiplier is checked before the period.
TEST(RangeChannels, ConstructionChecksInOrder) {
  const Error short_bands = Error::invalid_period("projection bands need period >= 2");
  const std::vector<Refusal> cases = {
      {{"Donchian", {U(0)}}, Error::period_zero()},
      {{"Donchian", {U(kMax + 1)}}, Error::max_period()},
      {{"HurstChannel", {U(0), F(0.0)}}, Error::multiplier_not_positive()},  // multiplier first
      {{"HurstChannel", {U(5), F(-1.0)}}, Error::multiplier_not_positive()},  // negative
      {{"HurstChannel", {U(5), F(kNan)}}, Error::multiplier_not_positive()},  // NaN
      {{"HurstChannel", {U(5), F(kInf)}}, Error::multiplier_not_positive()},  // infinite
      {{"HurstChannel", {U(0), F(1.0)}}, Error::period_zero()},  // period 0
      {{"HurstChannel", {U(kHuge), F(1.0)}}, Error::max_period()},  // too long
      {{"MurreyMathLines", {U(0)}}, Error::period_zero()},
      {{"MurreyMathLines", {U(kMax + 1)}}, Error::max_period()},
      {{"ProjectionBands", {U(0)}}, short_bands},
      {{"ProjectionBands", {U(1)}}, short_bands},
      {{"ProjectionBands", {U(kMax + 1)}}, Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  // The smallest positive double is accepted as a multiplier, so any positive finite value passes.
  for (const Built& b : {Built{"Donchian", {U(kMax)}}, Built{"HurstChannel", {U(kMax), F(4.9e-324)}},
                         Built{"MurreyMathLines", {U(kMax)}}, Built{"ProjectionBands", {U(kMax)}}}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    EXPECT_EQ((*a)->warm_up(), kMax) << b.name;
  }
  // A HurstChannel at kMax has allocated nothing for its window at construction.
  auto hurst = HurstChannel::create(kMax, 1.0);
  ASSERT_TRUE(hurst);
  EXPECT_EQ(hurst->window().allocated(), 0U);
}

// All four indicators give their first value on the n-th candle.
TEST(RangeChannels, WarmUps) {
  for (std::uint64_t n : {2U, 5U, 14U}) {
    for (const Built& b : {Built{"Donchian", {U(n)}},
                           Built{"HurstChannel", {U(n), F(0.5)}},
                           Built{"MurreyMathLines", {U(n)}},
                           Built{"ProjectionBands", {U(n)}}}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(RangeChannels, WorkedExamples) {
  const double big = 1.5e308;
  // Mean of the closes 10, 11 and 8, the middle line of the three-candle HurstChannel case.
  const double sma3 = ((10.0 + (11.0 + (8.0 + 0.0))) / 3.0);
  struct Case {
    Built built;
    Candles candles;
    Outputs want;
  };
  // Donchian with period 2 over three candles keeps only the last two: highs 11, 10 and lows 7, 8
  // give 11, 9 and 7. MurreyMathLines over highs 108, 104 and lows 101, 100 has eighths of (108 -
  // 100) / 8 = 1, so the levels run 100 to 108.
  const std::vector<Case> cases = {
      {{"Donchian", {U(1)}}, hlc({{12, 9, 10}}), {{"upper", 12.0}, {"middle", 10.5}, {"lower", 9.0}}},
      {{"Donchian", {U(2)}}, hlc({{12, 9, 10}, {11, 7, 8}, {10, 8, 9}}),
       {{"upper", 11.0}, {"middle", 9.0}, {"lower", 7.0}}},
      // Near the largest double the halves are taken first.
      {{"Donchian", {U(1)}}, hlc({{big, big * 0.5, big}}),
       {{"upper", big}, {"middle", big * 0.5 + big * 0.25}, {"lower", big * 0.5}}},
      // The multiplier applies to the whole range on each side.
      {{"HurstChannel", {U(1), F(0.5)}}, hlc({{12, 8, 10}}),
       {{"upper", 12.0}, {"middle", 10.0}, {"lower", 8.0}}},
      {{"HurstChannel", {U(3), F(0.25)}}, hlc({{9, 7, 8}, {12, 10, 11}, {11, 9, 10}}),
       {{"upper", sma3 + 5.0 * 0.25}, {"middle", sma3}, {"lower", sma3 - 5.0 * 0.25}}},
      {{"HurstChannel", {U(2), F(2.0)}}, hlc({{5, 5, 5}, {5, 5, 5}}),
       {{"upper", 5.0}, {"middle", 5.0}, {"lower", 5.0}}},
      {{"MurreyMathLines", {U(2)}}, hlc({{108, 101, 105}, {104, 100, 102}}),
       {{"mm8_8", 108.0}, {"mm7_8", 107.0}, {"mm6_8", 106.0}, {"mm5_8", 105.0}, {"mm4_8", 104.0}, {"mm3_8", 103.0},
        {"mm2_8", 102.0}, {"mm1_8", 101.0}, {"mm0_8", 100.0}}},
      {{"MurreyMathLines", {U(1)}}, hlc({{3, 3, 3}}),
       {{"mm8_8", 3.0}, {"mm7_8", 3.0}, {"mm6_8", 3.0}, {"mm5_8", 3.0}, {"mm4_8", 3.0}, {"mm3_8", 3.0},
        {"mm2_8", 3.0}, {"mm1_8", 3.0}, {"mm0_8", 3.0}}},
      {{"MurreyMathLines", {U(1)}}, hlc({{1.0, 0.1, 0.5}}),
       {{"mm8_8", 8.0 * ((1.0 - 0.1) * 0.125) + 0.1}, {"mm7_8", 7.0 * ((1.0 - 0.1) * 0.125) + 0.1},
        {"mm6_8", 6.0 * ((1.0 - 0.1) * 0.125) + 0.1}, {"mm5_8", 5.0 * ((1.0 - 0.1) * 0.125) + 0.1},
        {"mm4_8", 4.0 * ((1.0 - 0.1) * 0.125) + 0.1}, {"mm3_8", 3.0 * ((1.0 - 0.1) * 0.125) + 0.1},
        {"mm2_8", 2.0 * ((1.0 - 0.1) * 0.125) + 0.1}, {"mm1_8", 1.0 * ((1.0 - 0.1) * 0.125) + 0.1}, {"mm0_8", 0.1}}},
      {{"ProjectionBands", {U(3)}}, hlc({{10, 7, 8}, {14, 9, 10}, {12, 11, 11.5}}),
       {{"upper", 15.0}, {"middle", 13.0}, {"lower", 11.0}}},
  };
  for (const auto& c : cases) {
    const Outputs got = last_outputs(c.built, c.candles);
    // The first parameter's count is the period, which tells apart cases with the same name.
    EXPECT_TRUE(same_outputs(got, c.want)) << c.built.name << " " << c.built.params[0].count;
  }
}

// Every value of the three window channels against a plain scan, on prices
// that repeat.
TEST(RangeChannels, MatchAScanOfTheWindow) {
  // The coarse prices repeat, so the window maximum and minimum often tie.
  const Candles cs = coarse(300);
  for (std::size_t n : {1U, 4U, 30U}) {
    auto dc = make({"Donchian", {U(n)}});
    auto hc = make({"HurstChannel", {U(n), F(0.75)}});
    auto mm = make({"MurreyMathLines", {U(n)}});
    // A simple moving average of closes is the reference for HurstChannel's middle line.
    auto avg = Sma::create(n);
    ASSERT_TRUE(dc && hc && mm && avg);
    const auto d = run(**dc, cs);
    const auto h = run(**hc, cs);
    const auto m = run(**mm, cs);
    for (std::size_t i = 0; i < cs.size(); ++i) {
      // The average is fed every candle, including warm-up ones, so its window lines up with the
      // indicators'.
      const auto mean = avg->update(cs[i].close);
      if (i + 1 < n) continue;
      double hh = -kInf;
      double ll = kInf;
      // Scans the n candles ending at i, from i + 1 - n through i.
      for (std::size_t j = i + 1 - n; j <= i; ++j) {
        hh = std::max(hh, cs[j].high);
        ll = std::min(ll, cs[j].low);
      }
      EXPECT_TRUE(same_outputs(d[i].outputs, {{"upper", hh}, {"middle", (hh + ll) * 0.5}, {"lower", ll}})) << i;
      const double w = (hh - ll) * 0.75;
      EXPECT_TRUE(same_outputs(h[i].outputs, {{"upper", *mean + w}, {"middle", *mean}, {"lower", *mean - w}})) << i;
      // The indicator's main value is its top level, mm8_8 = ll + 8 eighths of the range.
      EXPECT_TRUE(same(m[i].value, 8.0 * ((hh - ll) * 0.125) + ll)) << i;
      // The fifth output, mm4_8, is the level halfway up the range.
      EXPECT_TRUE(same(m[i].outputs[4].second, 4.0 * ((hh - ll) * 0.125) + ll)) << i;
    }
  }
}

}  // namespace
}  // namespace velmor::indicators
