/*
 * Checks ValueArea and CompositeProfile. It covers the order in which construction refuses bad
 * period, bin-count and coverage arguments, and the bar of the first value. It also checks
 * hand-worked point-of-control and value-area bounds over small bins, and that a price range too
 * wide for a double still yields all three outputs. Each case is built by name and run over its
 * candles, and only the last step's outputs are compared.
 */
#include "indicators/candle/value_area.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace value_area_test {

using namespace testing;
using Error = core::IndicatorError;

// Open, low and close all sit at `low`, so only the high-low span and the volume reach the
// profile.
core::Candle bar(double high, double low, double volume) { return {0, low, high, low, low, volume}; }

// On a failed build the failure is recorded and empty outputs come back, so the later comparison
// fails instead of dereferencing nothing.
Outputs last_outputs(const Built& b, const Candles& cs) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  return run(**a, cs).back().outputs;
}

TEST(ValueArea, ConstructionChecksInOrder) {
  const std::string_view text = "value_area_pct must be in (0, 1]";
  // The order is: period zero first, then bins zero even with a bad coverage, then coverage
  // outside (0, 1] even with a period far past the limit, then the period bound, then period times
  // bins, which passes at kMax by 16 and fails at 17. CompositeProfile reports a bad coverage as
  // invalid_parameter.
  const std::vector<Refusal> cases = {
      {{"ValueArea", {U(0), U(5), F(0.7)}}, Error::period_zero()},  // period 0
      {{"ValueArea", {U(5), U(0), F(2.0)}}, Error::period_zero()},  // bins 0 before pct
      {{"ValueArea", {U(5), U(5), F(0.0)}}, Error::invalid_period(text)},  // pct 0
      {{"ValueArea", {U(5), U(5), F(1.5)}}, Error::invalid_period(text)},  // pct 1.5
      {{"ValueArea", {U(5), U(5), F(kNan)}}, Error::invalid_period(text)},  // pct NaN
      {{"ValueArea", {U(kHuge), U(5), F(-1.0)}}, Error::invalid_period(text)},  // pct before size
      {{"ValueArea", {U(kMax + 1), U(1), F(0.7)}}, Error::max_period()},  // period too long
      {{"ValueArea", {U(kMax), U(17), F(0.7)}}, Error::max_period()},  // work (period times bins) too large
      {{"CompositeProfile", {U(5), U(0), F(0.0)}}, Error::period_zero()},  // bins 0
      {{"CompositeProfile", {U(5), U(5), F(0.0)}}, Error::invalid_parameter(text)},  // pct 0
      {{"CompositeProfile", {U(5), U(5), F(kInf)}}, Error::invalid_parameter(text)},  // pct inf
      {{"CompositeProfile", {U(5), U(kMax + 1), F(1.0)}}, Error::max_period()},  // bins too long
  };
  for (const auto& r : cases) expect_refused(r);
  // At the largest accepted size, the window reports nothing allocated, so construction reserves
  // no bin storage up front.
  auto big = ValueArea::create(kMax, 16, 1.0);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax);
  EXPECT_EQ(big->profile().window().allocated(), 0U);
}

TEST(ValueArea, WarmUps) {
  // Both types give their first value on the n-th candle, whatever the bins and coverage.
  for (std::uint64_t n : {1U, 5U, 14U}) {
    for (const Built& b : {Built{"ValueArea", {U(n), U(7), F(0.7)}},
                           Built{"CompositeProfile", {U(n), U(7), F(0.7)}}}) {
      expect_warm_up({b, n});
    }
  }
}

TEST(ValueArea, WorkedExamples) {
  // Bins of width 1 over [0, 4]: volumes (3, 4, 4, 1); the area grows from
  // bin 1 up to bin 2 (tie-free: 4 above beats 3 below), then down to bin 0.
  const Candles grid = {bar(0.5, 0.0, 3.0), bar(4.0, 3.5, 1.0), bar(2.5, 1.5, 8.0)};
  // (1, 4, 10, 4, 1) over [0, 5]: the tie between the 4s grows upward.
  const Candles tie = {bar(1.0, 0.0, 0.0), bar(0.5, 0.0, 1.0), bar(1.5, 1.0, 4.0),
                       bar(2.5, 2.0, 10.0), bar(3.5, 3.0, 4.0), bar(5.0, 4.5, 1.0)};
  const Candles flat = {bar(7.0, 7.0, 1.0), bar(7.0, 7.0, 2.0)};
  const Candles no_volume = {bar(2.0, 0.0, 0.0), bar(4.0, 1.0, 0.0)};
  const Candles ends = {bar(0.5, 0.0, 1.0), bar(4.0, 3.5, 1.0)};
  const double third = 4.0 / 3.0;
  struct Case {
    Built built;
    Candles candles;
    Outputs want;
  };
  auto va = [](std::uint64_t n, std::uint64_t bins, double pct) {
    return Built{"ValueArea", {U(n), U(bins), F(pct)}};
  };
  auto cp = [](std::uint64_t n, std::uint64_t bins, double pct) {
    return Built{"CompositeProfile", {U(n), U(bins), F(pct)}};
  };
  // ValueArea reports the area by bin edges and CompositeProfile by bin centres, so bins 0 to 2 of
  // grid read 0.0 to 3.0 for one and 0.5 to 2.5 for the other. In tie the period of 5 drops the
  // first zero-volume bar, the target is 0.7 times 20 = 14, and 10 + 4 reaches it exactly, so
  // growth stops at bin 3.
  const std::vector<Case> cases = {
      {va(3, 4, 0.7), grid, {{"poc", 1.5}, {"vah", 3.0}, {"val", 0.0}}},
      {cp(3, 4, 0.7), grid, {{"poc", 1.5}, {"vah", 2.5}, {"val", 0.5}}},
      {va(5, 5, 0.7), tie, {{"poc", 2.5}, {"vah", 4.0}, {"val", 2.0}}},
      {cp(5, 5, 0.7), tie, {{"poc", 2.5}, {"vah", 3.5}, {"val", 2.5}}},
      {va(2, 4, 0.7), flat, {{"poc", 7.0}, {"vah", 7.0}, {"val", 7.0}}},
      {cp(2, 4, 0.7), flat, {{"poc", 7.0}, {"vah", 7.0}, {"val", 7.0}}},
      // No volume: bin 0 alone.
      {va(2, 3, 0.7), no_volume, {{"poc", 0.5 * third + 0.0}, {"vah", 1.0 * third + 0.0}, {"val", 0.0}}},
      // Coverage 1 with volume at both ends spans every bin.
      {va(2, 4, 1.0), ends, {{"poc", 0.5}, {"vah", 4.0}, {"val", 0.0}}},
      // One bin: the middle of the range; the edges for ValueArea.
      {va(3, 1, 0.7), grid, {{"poc", 2.0}, {"vah", 4.0}, {"val", 0.0}}},
      {cp(3, 1, 0.7), grid, {{"poc", 2.0}, {"vah", 2.0}, {"val", 2.0}}},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(same_outputs(last_outputs(c.built, c.candles), c.want)) << c.built.name << " " << c.want[0].second;
}

// Highs of 1.7e308 and lows of -1.7e308 make a range whose width overflows a double.
TEST(ValueArea, OverflowingRangeStaysDefined) {
  const Candles huge = {bar(1.7e308, 1.0e308, 5.0), bar(-1.0e308, -1.7e308, 5.0)};
  auto a = make({"ValueArea", {U(2), U(8), F(0.7)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, huge);
  ASSERT_TRUE(steps.back().value.has_value());
  EXPECT_EQ(steps.back().outputs.size(), 3U);
}

}  // namespace
}  // namespace velmor::indicators
