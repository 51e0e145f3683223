/*
 * Tests PivotReversal, built from a left and a right count: refusals at construction, warm-up
 * length, hand-worked candles, and agreement with `scanned`, which rescans the whole window every
 * bar. The candle `left` places into a window of left + right + 1 candles is a pivot high when its
 * high is strictly above every other high there, and a pivot low likewise for lows. The latest
 * pivot of each kind is remembered after it leaves the window. A close rising above the pivot high
 * from a previous close at or below it gives 1, the mirrored fall below the pivot low gives -1,
 * and anything else gives 0.
 */
#include "indicators/candle/pivot_reversal.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace pivot_reversal_test {

using namespace testing;
using Error = core::IndicatorError;

// Open equals close and volume is 1, so only high, low and close matter.
core::Candle bar(double h, double l, double c) { return {0, c, h, l, c, 1.0}; }


// The steps written out: the whole window scanned each bar.
Values scanned(std::size_t left, std::size_t right, const Candles& cs) {
  // The oldest candle is dropped before the push, so the window never holds more than left + right
  // + 1 candles.
  std::deque<core::Candle> w;
  // The pivots persist after their candle leaves the window. prev is set during warm-up too, so
  // the first full window already has a previous close to cross from.
  std::optional<double> ph, pl, prev;
  Values out;
  for (const auto& c : cs) {
    if (w.size() == left + right + 1) w.pop_front();
    w.push_back(c);
    // With left 1 and right 1, the first two candles give nullopt and the third gives the first
    // value, matching the warm-up of 3.
    if (w.size() < left + right + 1) {
      prev = c.close;
      out.push_back(std::nullopt);
      continue;
    }
    // The candidate sits `right` candles behind the newest, so a pivot is confirmed only after
    // that many later candles.
    const auto& p = w[left];
    bool high = true, low = true;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (i == left) continue;
      // Strict comparisons: one equal high elsewhere in the window means no pivot, as in the
      // equal-highs worked example.
      high = high && p.high > w[i].high;
      low = low && p.low < w[i].low;
    }
    if (high) ph = p.high;
    if (low) pl = p.low;
    double s = 0.0;
    // The previous close may sit exactly on the level: 12.5 after a close of 12 crosses the pivot
    // high 12.
    if (ph && prev && c.close > *ph && *ph >= *prev) s = 1.0;
    if (pl && prev && c.close < *pl && *pl <= *prev) s = -1.0;
    prev = c.close;
    out.push_back(s);
  }
  return out;
}

// A zero count is refused before any size check, so kHuge with 0 reports period_zero rather than
// max_period.
TEST(PivotReversal, ConstructionChecksInOrder) {
  for (const auto& r : std::vector<Refusal>{
           {{"PivotReversal", {U(0), U(1)}}, Error::period_zero()},
           {{"PivotReversal", {U(1), U(0)}}, Error::period_zero()},
           {{"PivotReversal", {U(kHuge), U(0)}}, Error::period_zero()},
           {{"PivotReversal", {U(kMax + 1), U(1)}}, Error::max_period()},
           {{"PivotReversal", {U(1), U(kHuge)}}, Error::max_period()},
           // left + right + 1 would wrap to 0.
           {{"PivotReversal", {U(kHuge), U(1)}}, Error::max_period()},
       })
    expect_refused(r);
  // The largest accepted pair warms up over left + right + 1 = 2 * kMax + 1 candles.
  auto big = make({"PivotReversal", {U(kMax), U(kMax)}});
  ASSERT_TRUE(big);
  EXPECT_EQ((*big)->warm_up(), 2 * kMax + 1);
}

// Warm-up is left + right + 1: 1/1 gives 3, 2/5 gives 8, 7/3 gives 11.
TEST(PivotReversal, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& c : std::vector<WarmUpCase>{
           {{"PivotReversal", {U(1), U(1)}}, 3},
           {{"PivotReversal", {U(2), U(5)}}, 8},
           {{"PivotReversal", {U(7), U(3)}}, 11},
       }) {
    expect_warm_up(c);
  }
}

TEST(PivotReversal, MatchesAScanOfTheWindow) {
  // Each pair must produce at least one non-zero signal, so agreement is never reached through
  // zeros alone.
  const Candles cs = rough_candles(600);
  for (auto [l, r] : std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {2, 3}, {5, 2}, {1, 8}, {10, 10}}) {
    const Values got = candle_values({"PivotReversal", {U(l), U(r)}}, cs);
    const Values want = scanned(l, r, cs);
    std::size_t signals = 0;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      EXPECT_TRUE(same(got[i], want[i])) << l << "/" << r << " candle " << i;
      if (want[i] && *want[i] != 0.0) ++signals;
    }
    EXPECT_GT(signals, 0u) << l << "/" << r;
  }
}

// With left = right = 1, a pivot needs one candle on each side, so the earliest pivot is confirmed
// on the third candle.
TEST(PivotReversal, WorkedExamples) {
  const Built one{"PivotReversal", {U(1), U(1)}};
  // 12 is a pivot high confirmed on the third candle; 12.5 crosses it from a
  // previous close exactly on it.
  EXPECT_EQ(candle_values(one, {bar(10, 8, 9), bar(12, 9, 11), bar(11, 9.5, 10), bar(12.5, 10, 12),
                                bar(13, 11, 12.5)}),
            (Values{std::nullopt, std::nullopt, 0.0, 0.0, 1.0}));
  // Equal highs make no pivot, so nothing is crossed.
  EXPECT_EQ(candle_values(one, {bar(10, 8, 9), bar(12, 9, 11), bar(12, 9.5, 10), bar(12.5, 10, 12),
                                bar(13, 11, 12.5)}),
            (Values{std::nullopt, std::nullopt, 0.0, 0.0, 0.0}));
  // A low of 7 is no pivot while its right neighbour is lower.
  EXPECT_EQ(candle_values(one, {bar(10, 8, 9), bar(9, 7, 8), bar(8.5, 6, 6.5)}),
            (Values{std::nullopt, std::nullopt, 0.0}));
  // The pivot low 7, crossed by a close of 6.5 from one of 7.5.
  EXPECT_EQ(candle_values(one, {bar(10, 8, 9), bar(9, 7, 7), bar(8, 7.5, 7.5), bar(7.5, 6, 6.5)}),
            (Values{std::nullopt, std::nullopt, 0.0, -1.0}));
}

}  // namespace
}  // namespace velmor::indicators
