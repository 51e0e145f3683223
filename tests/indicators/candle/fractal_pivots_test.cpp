#include "indicators/candle/fractal_pivots.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace fractal_pivots_test {

using namespace testing;
using Error = core::IndicatorError;

Built chaos(std::uint64_t wing) { return {"FractalChaosBands", {U(wing)}}; }
Built fork(std::uint64_t wing) { return {"AndrewsPitchfork", {U(wing)}}; }

core::Candle bar(double high, double low) { return {0, low, high, low, low, 1.0}; }

// Flat candles (no pivots: ties fail both tests) with a few set apart.
Candles flat_with(std::size_t len, const std::vector<std::pair<std::size_t, core::Candle>>& at) {
  Candles cs(len, bar(5.0, 4.0));
  for (const auto& [i, c] : at) cs[i] = c;
  return cs;
}

TEST(FractalPivots, ConstructionAndWarmUp) {
  for (const Built& b : {chaos(0), fork(0)}) expect_refused({b, Error::period_zero()});
  for (const Built& b : {chaos(kMax + 1), fork(kHuge)}) expect_refused({b, Error::max_period()});
  for (const Built& b : {chaos(1), fork(1)}) expect_warm_up({b, 3});
  for (const Built& b : {chaos(kMax), fork(kMax)}) expect_warm_up({b, 2 * kMax + 1});
  auto big = FractalChaosBands::create(kMax);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->window().allocated(), 0U);
}

TEST(FractalPivots, ChaosBandsHoldTheLatestPivots) {
  const Candles cs = flat_with(12, {{1, bar(10.0, 4.0)}, {4, bar(7.0, 4.0)}, {6, bar(5.0, 0.0)}, {9, bar(5.0, 4.0)}});
  auto a = make(chaos(1));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_FALSE(steps[i].value) << i;  // the low at 6 is confirmed at 7
  EXPECT_TRUE(same_outputs(steps[7].outputs, {{"upper", 7.0}, {"lower", 0.0}}));
  EXPECT_TRUE(same_outputs(steps[11].outputs, {{"upper", 7.0}, {"lower", 0.0}}));
  // Equal highs side by side, or a series that only rises: no pivot, no value.
  Candles rising;
  for (int i = 0; i < 20; ++i) rising.push_back(bar(10.0 + i, 9.0 + i));
  const Candles twin = flat_with(10, {{3, bar(9.0, 1.0)}, {4, bar(9.0, 1.0)}});
  for (const Candles& none : {rising, twin}) {
    auto b = make(chaos(1));
    ASSERT_TRUE(b);
    for (const auto& s : run(**b, none)) EXPECT_FALSE(s.value);
  }
}

TEST(FractalPivots, PitchforkThroughThreeAlternatingPivots) {
  // Highs at 1 and 4 in a row (the higher one at 4 replaces the first and
  // takes its bar index), a low at 6, a high at 11.
  const Candles cs = flat_with(14, {{1, bar(9.0, 4.0)},
                                    {4, bar(10.0, 4.0)},
                                    {6, bar(5.0, 0.0)},
                                    {11, bar(10.0, 4.0)}});
  auto a = make(fork(1));
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 12; ++i) EXPECT_FALSE(steps[i].value) << i;
  // Pivots (4, 10), (6, 0), (11, 10).
  const double slope = (5.0 - 10.0) / (8.5 - 4.0);
  for (std::size_t bar_index : {12U, 13U}) {
    const double t = static_cast<double>(bar_index);
    const double median = (t - 4.0) * slope + 10.0;
    const double o1 = 0.0 - ((6.0 - 4.0) * slope + 10.0);
    const double o2 = 10.0 - ((11.0 - 4.0) * slope + 10.0);
    EXPECT_TRUE(same_outputs(steps[bar_index].outputs, {{"median", median}, {"upper", o2 + median}, {"lower", o1 + median}}))
        << bar_index;
    EXPECT_EQ(*steps[bar_index].value, median);
  }
}

TEST(FractalPivots, PitchforkWorkedExample) {
  // Pivots (0, 10) high, (5, 0) low, (10, 10) high: at bar 11 the median is
  // 8/3 and the offsets are -20/3 and +20/3, as the operations round them.
  // Bar 0 cannot be tested with wing 1, so a lone candle leads and every
  // index moves up by one.
  // A lower second high at 4 is kept out: the first stays where it was.
  const Candles plain = flat_with(13, {{1, bar(10.0, 4.0)}, {6, bar(5.0, 0.0)}, {11, bar(10.0, 4.0)}});
  Candles lower_high = plain;
  lower_high[4] = bar(9.0, 4.0);
  const double slope = (5.0 - 10.0) / (8.5 - 1.0);
  const double median = (12.0 - 1.0) * slope + 10.0;
  const double o1 = 0.0 - ((6.0 - 1.0) * slope + 10.0);
  const double o2 = 10.0 - ((11.0 - 1.0) * slope + 10.0);
  EXPECT_NEAR(median, 8.0 / 3.0, 1e-12);
  EXPECT_NEAR(o2, 20.0 / 3.0, 1e-12);
  for (const Candles& cs : {plain, lower_high}) {
    auto a = make(fork(1));
    ASSERT_TRUE(a);
    const auto steps = run(**a, cs);
    EXPECT_FALSE(steps[11].value);
    EXPECT_TRUE(
        same_outputs(steps[12].outputs, {{"median", median}, {"upper", o2 + median}, {"lower", o1 + median}}));
  }
}

}  // namespace
}  // namespace velmor::indicators
