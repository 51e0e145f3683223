/*
 * Tests six volume oscillators by name: the bar of each first value, the order of the argument
 * checks, and values recomputed by hand from short candle lists. The hand formulas show the
 * smoothing each type uses: exponential averages with factor 2 / (n + 1), seeded by a plain mean
 * and applied through fma; a rolling simple mean; and steps of 1 / n. Other cases pin the answers
 * when volume or range is zero and when a sum would overflow.
 */
#include "indicators/candle/volume_oscillators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace volume_oscillators_test {

using namespace testing;
using Error = core::IndicatorError;

// Arguments are open, high, low, close and volume, in candle order after the leading 0.
core::Candle bar(double o, double h, double l, double c, double v) { return {0, o, h, l, c, v}; }

// Returns the main value of each step. A failed build is recorded as a failure and gives no
// values.
Values values(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return values_of(run(**a, cs));
}

// Types that need a previous close start one bar after their period. The two-period types start at
// the slow period.
const std::vector<WarmUpCase> kTypes = {
    {{"ForceIndex", {U(1)}}, 2},
    {{"ForceIndex", {U(13)}}, 14},
    {{"Vzo", {U(14)}}, 15},
    {{"ChaikinOscillator", {U(3), U(10)}}, 10},
    {{"VolumeOscillator", {U(5), U(20)}}, 20},
    {{"TwiggsMoneyFlow", {U(21)}}, 22},
    {{"VolumeRsi", {U(14)}}, 15},
};

TEST(VolumeOscillators, WarmUps) {
  for (const auto& c : kTypes) {
    expect_warm_up(c);
  }
}

TEST(VolumeOscillators, ConstructionChecksInOrder) {
  for (const char* name : {"ForceIndex", "Vzo", "TwiggsMoneyFlow", "VolumeRsi"}) {
    expect_refused({{name, {U(0)}}, Error::period_zero()});
    expect_refused({{name, {U(kMax + 1)}}, Error::max_period()});
    EXPECT_TRUE(make({name, {U(kMax)}})) << name;
  }
  const auto chaikin = Error::invalid_period("Chaikin Oscillator needs fast < slow");
  const auto volume = Error::invalid_period("VolumeOscillator needs fast < slow");
  // A zero in either slot is reported first, even against kHuge. Next comes fast < slow, checked
  // before the bound, so both out-of-order pairs past kMax report the ordering. Only an ordered
  // pair whose slow period passes kMax reports max_period.
  const std::vector<Refusal> cases = {
      {{"ChaikinOscillator", {U(0), U(5)}}, Error::period_zero()},
      {{"ChaikinOscillator", {U(kHuge), U(0)}}, Error::period_zero()},
      {{"ChaikinOscillator", {U(5), U(5)}}, chaikin},
      // The ordering check runs before the bound.
      {{"ChaikinOscillator", {U(kHuge), U(kMax + 1)}}, chaikin},
      {{"ChaikinOscillator", {U(3), U(kMax + 1)}}, Error::max_period()},
      {{"VolumeOscillator", {U(5), U(0)}}, Error::period_zero()},
      {{"VolumeOscillator", {U(6), U(5)}}, volume},
      {{"VolumeOscillator", {U(kMax + 2), U(kMax + 1)}}, volume},
      {{"VolumeOscillator", {U(kMax), U(kHuge)}}, Error::max_period()},
  };
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"ChaikinOscillator", {U(kMax - 1), U(kMax)}}));
  EXPECT_TRUE(make({"VolumeOscillator", {U(kMax - 1), U(kMax)}}));
}

TEST(VolumeOscillators, ForceIndexSmoothsVolumeTimesChange) {
  // Force is volume times the change of close: 200 × 1 = 200, 50 × -2 = -100, 10 × 3 = 30, then 0
  // × -2 = 0.
  const Candles cs = {bar(10, 11, 9, 10, 100), bar(10, 12, 9, 11, 200), bar(11, 12, 8, 9, 50),
                      bar(9, 13, 9, 12, 10), bar(12, 12, 10, 10, 0)};
  // n = 1: the raw force from the second candle on.
  EXPECT_EQ(values({"ForceIndex", {U(1)}}, cs),
            (Values{std::nullopt, 200.0, -100.0, 30.0, 0.0}));
  // n = 2: the mean of the first two forces, then fma(2/3, f, (1/3) x).
  const double a = 2.0 / 3.0;
  const double s = (200.0 + -100.0) / 2.0;
  const double s3 = std::fma(a, 30.0, (1.0 - a) * s);
  EXPECT_EQ(values({"ForceIndex", {U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, s, s3, std::fma(a, 0.0, (1.0 - a) * s3)}));
  // An overflowing force gives nothing and leaves the average alone.
  const Candles big = {bar(1, 1, 1, 1, 1), bar(1, 2, 1, 2, 1), bar(1, 1e300, 1, 1e300, 1e300),
                       bar(1, 4, 1, 4, 2)};
  // The third force, 1e300 × (1e300 - 2), is infinite and gives nothing. The close 1e300 is still
  // kept as the previous close, so the fourth force is 2 × (4 - 1e300).
  EXPECT_EQ(values({"ForceIndex", {U(1)}}, big),
            (Values{std::nullopt, 1.0, std::nullopt, (4.0 - 1e300) * 2.0}));
}

TEST(VolumeOscillators, VzoSignsTheVolumeAndFallsBackToZero) {
  // Signed volume is plus the volume on a higher close, minus on a lower one and 0 on an unchanged
  // one. The first candle only supplies a previous close, so its 100 never enters either average.
  const Candles cs = {bar(10, 11, 9, 10, 100), bar(10, 12, 9, 11, 200), bar(11, 12, 8, 9, 50),
                      bar(9, 13, 9, 9, 30)};
  // n = 2 signed volumes 200, -50, 0; volumes 200, 50, 30.
  const double a = 2.0 / 3.0;
  const double s2 = (200.0 + -50.0) / 2.0;
  const double v2 = (200.0 + 50.0) / 2.0;
  const double s3 = std::fma(a, 0.0, (1.0 - a) * s2);
  const double v3 = std::fma(a, 30.0, (1.0 - a) * v2);
  EXPECT_EQ(values({"Vzo", {U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, (s2 * 100.0) / v2, (s3 * 100.0) / v3}));
  const Candles flat = {bar(5, 6, 4, 5, 10), bar(5, 6, 4, 5, 20), bar(5, 6, 4, 5, 30)};
  // Unchanged closes give zero signed volume, and the silent case shows that zero volume gives 0
  // rather than 0 / 0.
  EXPECT_EQ(values({"Vzo", {U(1)}}, flat), (Values{std::nullopt, 0.0, 0.0}));
  const Candles silent = {bar(5, 6, 4, 5, 0), bar(5, 6, 4, 6, 0), bar(5, 6, 4, 4, 0)};
  EXPECT_EQ(values({"Vzo", {U(1)}}, silent), (Values{std::nullopt, 0.0, 0.0}));
}

TEST(VolumeOscillators, ChaikinOscillatorFollowsTheAccumulationLine) {
  // Money flow volume places the close in its range, from -1 at the low to +1 at the high, and
  // scales it by volume.
  const auto mfv = [](const core::Candle& c) {
    return ((c.close - c.low) - (c.high - c.close)) / (c.high - c.low) * c.volume;
  };
  // The second bar has high = low: it adds nothing.
  const Candles cs = {bar(1, 4, 0, 3, 100), bar(3, 3, 3, 3, 50), bar(2, 5, 0, 1, 50), bar(1, 2, 0, 2, 10)};
  // The line holds at l1 through the flat bar. The fast average seeds with the mean of 2 line
  // values and the slow one with 3, so the first value comes at index 2.
  const double l1 = mfv(cs[0]), l2 = l1, l3 = l2 + mfv(cs[2]), l4 = l3 + mfv(cs[3]);
  const double fa = 2.0 / 3.0;   // fast 2
  const double sa = 2.0 / 4.0;   // slow 3
  const double f2 = (l1 + l2) / 2.0;
  const double f3 = std::fma(fa, l3, (1.0 - fa) * f2);
  const double f4 = std::fma(fa, l4, (1.0 - fa) * f3);
  const double s3 = (l1 + l2 + l3) / 3.0;
  const double s4 = std::fma(sa, l4, (1.0 - sa) * s3);
  EXPECT_EQ(values({"ChaikinOscillator", {U(2), U(3)}}, cs),
            (Values{std::nullopt, std::nullopt, f3 - s3, f4 - s4}));
}

// Mended: a line that would overflow gives nothing and keeps its value, so
// the run goes on as if that bar had not been there instead of giving
// nothing for ever.
TEST(VolumeOscillators, ChaikinOscillatorDiscardsAnOverflowingAddition) {
  // With the close at the high and a range of 1, the money flow equals the volume.
  const core::Candle up = bar(1, 2, 1, 2, 1e308);  // adds 1e308
  const Candles clean = {bar(1, 4, 0, 2, 100), up, bar(1, 2, 1, 1, 1e308), bar(1, 4, 0, 3, 10),
                         bar(1, 4, 0, 1, 10)};
  Candles dirty = clean;
  // In clean the next bar closes at its low and takes the 1e308 back. In dirty a second up bar
  // comes first, and 2e308 is not a finite double.
  dirty.insert(dirty.begin() + 2, up);  // 1e308 + 1e308 overflows
  const Built b{"ChaikinOscillator", {U(1), U(2)}};
  Values want = values(b, clean);
  // The dirty run must equal the clean run with a gap at the inserted bar.
  want.insert(want.begin() + 2, std::nullopt);
  const Values got = values(b, dirty);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << i;
  EXPECT_TRUE(got.back().has_value());
  auto a = ChaikinOscillator::create(1, 2);
  ASSERT_TRUE(a);
  for (const auto& c : dirty) a->update(c);
  EXPECT_TRUE(std::isfinite(a->line()));
}

TEST(VolumeOscillators, VolumeOscillatorComparesTwoMeans) {
  const Candles cs = {bar(1, 1, 1, 1, 10), bar(1, 1, 1, 1, 20), bar(1, 1, 1, 1, 60), bar(1, 1, 1, 1, 0)};
  // fast 1, slow 3: (60 - 30) * 100 / 30, then (0 - 80/3) * 100 / (80/3).
  const double s4 = (0.0 + (90.0 - 10.0)) / 3.0;
  EXPECT_EQ(values({"VolumeOscillator", {U(1), U(3)}}, cs),
            (Values{std::nullopt, std::nullopt, ((60.0 - 30.0) * 100.0) / 30.0, ((0.0 - s4) * 100.0) / s4}));
  const Candles silent(4, bar(1, 2, 1, 1, 0));
  // All-zero volume gives 0 rather than 0 / 0.
  EXPECT_EQ(values({"VolumeOscillator", {U(1), U(2)}}, silent),
            (Values{std::nullopt, 0.0, 0.0, 0.0}));
}

TEST(VolumeOscillators, TwiggsMoneyFlowUsesTheTrueRange) {
  // Second bar: true high 12, true low 9 (the previous close), range 3.
  // Third bar: high = low = previous close: range 0, A/D 0, volume still fed.
  const Candles cs = {bar(10, 11, 9, 9, 100), bar(9, 12, 9, 11, 30), bar(11, 11, 11, 11, 60),
                      bar(11, 14, 10, 13, 90)};
  // A/D is ((close - true low) - (true high - close)) × volume / range, with the true high and low
  // stretched to the previous close.
  const double ad2 = (((11.0 + 11.0) - 12.0) - 9.0) * 30.0 / 3.0;
  const double ad4 = (((13.0 + 13.0) - 14.0) - 10.0) * 90.0 / 4.0;
  // Both averages seed with the mean of their first n values from the second bar, then move 1 / n
  // of the gap toward each new value. The third bar adds A/D 0 but still feeds volume 60.
  const double a3 = (ad2 + 0.0) / 2.0, v3 = (30.0 + 60.0) / 2.0;
  const double a4 = a3 + (ad4 - a3) / 2.0, v4 = v3 + (90.0 - v3) / 2.0;
  EXPECT_EQ(values({"TwiggsMoneyFlow", {U(2)}}, cs),
            (Values{std::nullopt, std::nullopt, a3 / v3, a4 / v4}));
  const Candles silent(3, bar(1, 2, 1, 2, 0));
  EXPECT_EQ(values({"TwiggsMoneyFlow", {U(1)}}, silent),
            (Values{std::nullopt, 0.0, 0.0}));
}

TEST(VolumeOscillators, VolumeRsiOfVolumeChanges) {
  const auto with_volumes = [](std::vector<double> vs) {
    Candles cs;
    for (double v : vs) cs.push_back(bar(1, 1, 1, 1, v));
    return cs;
  };
  const Built b{"VolumeRsi", {U(2)}};
  // Unchanged volume gives 50, and only rises give 100.
  EXPECT_EQ(values(b, with_volumes({5, 5, 5, 5})), (Values{std::nullopt, std::nullopt, 50.0, 50.0}));
  EXPECT_EQ(values(b, with_volumes({1, 2, 4, 7})), (Values{std::nullopt, std::nullopt, 100.0, 100.0}));
  // Changes +3, -1, +2: seeds 1.5 and 0.5, then (x + 1 s) / 2.
  const double g = (2.0 + 1.0 * 1.5) / 2.0, l = (0.0 + 1.0 * 0.5) / 2.0;
  EXPECT_EQ(values(b, with_volumes({1, 4, 3, 5})),
            (Values{std::nullopt, std::nullopt, (1.5 / 2.0) * 100.0, (g / (g + l)) * 100.0}));
}

}  // namespace
}  // namespace velmor::indicators
