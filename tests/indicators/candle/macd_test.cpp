/*
 * Tests the MACD family built by name: MacdIndicator, Macd, MacdFix, ZeroLagMacd and
 * VolumeWeightedMacd. It checks the order in which periods are refused and the warm-up of each
 * variant. The classic and zero-lag lines are compared step by step with reference averages run on
 * the closes. Each step's value and its held outputs are checked. The volume-weighted line is
 * checked against hand-computed means.
 */
#include "indicators/candle/macd.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/zlema.hpp"

namespace velmor::indicators {
namespace macd_test {

using namespace testing;
using Error = core::IndicatorError;

// The order errors differ only in text between the families, so each family is paired with its own
// message.
const Error kFastSlow = Error::invalid_period("fast period must be strictly less than slow period");
const Error kZeroLagFastSlow = Error::invalid_period("ZeroLagMACD fast period must be strictly less than slow");

// What the adapter should hold after a value: the three names in order.
Outputs held(double macd, double signal) { return {{"macd", macd}, {"signal", signal}, {"histogram", macd - signal}}; }

TEST(MacdFamily, ConstructionChecksInOrder) {
  std::vector<Refusal> cases;
  const std::vector<std::pair<const char*, Error>> three = {
      {"MacdIndicator", kFastSlow}, {"ZeroLagMacd", kZeroLagFastSlow}, {"VolumeWeightedMacd", kFastSlow}};
  // Each of the three families with fast, slow and signal periods gets the same seven refusals.
  for (const auto& [f, order] : three) {
    cases.push_back({{f, {U(3), U(5), U(0)}}, Error::period_zero()});  // zero signal
    cases.push_back({{f, {U(5), U(0), U(2)}}, Error::period_zero()});  // zero before the order
    cases.push_back({{f, {U(4), U(4), U(2)}}, order});                 // fast = slow
    cases.push_back({{f, {U(5), U(3), U(2)}}, order});                 // fast > slow
    cases.push_back({{f, {U(kMax + 2), U(kMax + 1), U(2)}}, order});   // the order before MAX_PERIOD
    cases.push_back({{f, {U(2), U(kMax + 1), U(2)}}, Error::max_period()});  // slow too long
    cases.push_back({{f, {U(2), U(3), U(kMax + 1)}}, Error::max_period()});  // signal too long
    EXPECT_TRUE(make({f, {U(kMax - 1), U(kMax), U(kMax)}})) << f;  // at the limit
  }
  // MacdFix takes only the signal period, so only its upper bound is checked.
  cases.push_back({{"MacdFix", {U(kMax + 1)}}, Error::max_period()});  // too long
  for (const auto& r : cases) expect_refused(r);
  EXPECT_TRUE(make({"MacdFix", {U(kMax)}}));
}

TEST(MacdFamily, WarmUps) {
  struct Case {
    Built b;
    std::uint64_t want;
  };
  // 3, 5, 2 gives 6 and 12, 26, 9 gives 34, each slow + signal - 1. MacdFix 9 also gives 34, and
  // MacdFix 1 gives 26.
  const std::vector<Case> cases = {
      {{"MacdIndicator", {U(3), U(5), U(2)}}, 6},
      {{"MacdIndicator", {U(12), U(26), U(9)}}, 34},
      {{"Macd", {U(12), U(26), U(9)}}, 34},
      {{"MacdFix", {U(9)}}, 34},
      {{"MacdFix", {U(1)}}, 26},
      {{"ZeroLagMacd", {U(2), U(4), U(3)}}, 8},
      {{"ZeroLagMacd", {U(12), U(26), U(9)}}, (26 + 12) + (9 + 4) - 1},
      {{"VolumeWeightedMacd", {U(3), U(5), U(2)}}, 6},
  };
  for (const auto& c : cases) {
    auto a = make(c.b);
    ASSERT_TRUE(a) << c.b.name;
    EXPECT_EQ((*a)->warm_up(), c.want) << c.b.name;
    // No outputs are held before the first update.
    EXPECT_TRUE((*a)->outputs().empty()) << c.b.name;
  }
}

// The MACD line of two seeded averages, its signal, and the histogram; the
// held list is replaced on each value and kept between values.
TEST(MacdIndicator, FollowsItsSeededAverages) {
  struct Case {
    Built b;
    SeededEma fast, slow, signal;
  };
  const std::vector<Case> cases = {
      {{"MacdIndicator", {U(3), U(5), U(2)}}, SeededEma(3), SeededEma(5), SeededEma(2)},
      {{"MacdFix", {U(9)}}, SeededEma(12, 0.15, 0.85), SeededEma(26, 0.075, 0.925), SeededEma(9)},
  };
  const Candles cs = rough_candles(80);
  // Each case is copied because the vector is const and update changes the averages, so every case
  // starts from fresh state.
  for (auto c : cases) {
    auto a = make(c.b);
    ASSERT_TRUE(a);
    const auto steps = run(**a, cs);
    // The expected outputs keep the last value's triple between values, matching an adapter that
    // keeps its list until the next value.
    Outputs last;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      const auto f = c.fast.update(cs[i].close);
      const auto s = c.slow.update(cs[i].close);
      Opt want;
      // The signal average is fed only once both averages give a line. A step has a value only
      // when the signal does too.
      if (f && s) {
        const double macd = *f - *s;
        if (const auto sig = c.signal.update(macd)) {
          want = macd;
          last = held(macd, *sig);
        }
      }
      EXPECT_TRUE(same(steps[i].value, want)) << c.b.name << " close " << i;
      EXPECT_TRUE(same_outputs(steps[i].outputs, last)) << c.b.name << " close " << i;
    }
  }
  // MacdIndicator 3, 5, 2: the 5th close forms the line but no signal yet.
  auto a = make({"MacdIndicator", {U(3), U(5), U(2)}});
  ASSERT_TRUE(a);
  const Values v = values_of(run(**a, rough_candles(6)));
  EXPECT_FALSE(v[4]);
  EXPECT_TRUE(v[5]);
}

// Past the warm-up on the 34th close, the fixed weights give a different value on every close from
// the weights computed for 12 and 26.
TEST(MacdFix, DiffersFromTheComputedWeightsAfterTheSeeds) {
  auto fix = make({"MacdFix", {U(9)}});
  auto plain = make({"MacdIndicator", {U(12), U(26), U(9)}});
  ASSERT_TRUE(fix && plain);
  const Candles cs = rough_candles(60);
  const Values a = values_of(run(**fix, cs));
  const Values b = values_of(run(**plain, cs));
  ASSERT_TRUE(a[33] && b[33]);
  for (std::size_t i = 33; i < cs.size(); ++i) EXPECT_NE(*a[i], *b[i]) << i;
}

TEST(ZeroLagMacd, SignalIsItselfAZeroLagAverage) {
  const Candles cs = rough_candles(60);
  auto a = make({"ZeroLagMacd", {U(2), U(4), U(3)}});
  ASSERT_TRUE(a);
  auto fast = Zlema::create(2);
  auto slow = Zlema::create(4);
  auto signal = Zlema::create(3);
  ASSERT_TRUE(fast && slow && signal);
  const auto steps = run(**a, cs);
  Outputs last;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const auto f = fast->update(cs[i].close);
    const auto s = slow->update(cs[i].close);
    Opt want;
    if (f && s) {
      const double macd = *f - *s;
      if (const auto sig = signal->update(macd)) {
        want = macd;
        last = held(macd, *sig);
      }
    }
    EXPECT_TRUE(same(steps[i].value, want)) << i;
    EXPECT_TRUE(same_outputs(steps[i].outputs, last)) << i;
  }
  // The first value comes on the 8th close, matching the warm-up of 8 for periods 2, 4, 3.
  EXPECT_FALSE(steps[6].value);
  EXPECT_TRUE(steps[7].value);
}

TEST(VolumeWeightedMacd, ZeroVolumeGivesTheDifferenceOfMeanCloses) {
  Candles cs;
  for (double c : {10.0, 12.0, 11.0, 15.0, 14.0, 18.0}) cs.push_back({0, c, c, c, c, 0.0});
  auto a = make({"VolumeWeightedMacd", {U(2), U(3), U(2)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  // Index 2 has a line but no value yet, because the signal of 2 needs two lines. The first value
  // is m4, and its signal is the mean of m3 and m4.
  const double m3 = 23.0 / 2.0 - 33.0 / 3.0;  // closes 3: (12 + 11) / 2 - (10 + 12 + 11) / 3
  const double m4 = 26.0 / 2.0 - 38.0 / 3.0;
  const double sig4 = (m3 + m4) / 2.0;
  EXPECT_EQ(values_of(steps), (Values{std::nullopt, std::nullopt, std::nullopt, m4, 29.0 / 2.0 - 40.0 / 3.0,
                                      32.0 / 2.0 - 47.0 / 3.0}));
  EXPECT_TRUE(same_outputs(steps[3].outputs, held(m4, sig4)));
}

TEST(VolumeWeightedMacd, WeightsByVolume) {
  // With fast 1 the line is the close minus a volume-weighted mean of two closes: (10·1 + 20·3) /
  // 4 = 70 / 4, then (20·3 + 30·1) / 4 = 90 / 4, then (30·1 + 40·0) / 1 = 30.
  const Candles cs = {{0, 10, 10, 10, 10, 1}, {0, 20, 20, 20, 20, 3}, {0, 30, 30, 30, 30, 1}, {0, 40, 40, 40, 40, 0}};
  auto a = make({"VolumeWeightedMacd", {U(1), U(2), U(1)}});
  ASSERT_TRUE(a);
  const double m2 = 20.0 - 70.0 / 4.0;
  const double m3 = 30.0 - 90.0 / 4.0;
  const double m4 = 40.0 - 30.0 / 1.0;
  EXPECT_EQ(values_of(run(**a, cs)), (Values{std::nullopt, m2, m3, m4}));
}

}  // namespace
}  // namespace velmor::indicators
