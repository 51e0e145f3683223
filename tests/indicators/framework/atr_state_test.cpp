/*
 * Tests true_range and AtrState. The first true range is high less low, because no earlier close
 * exists. The first output is the plain mean of n ranges. Each later value is fma(atr, n - 1, tr)
 * times the stored 1/n, and the last close is kept for the next gap.
 */
#include "indicators/framework/atr_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace atr_state_test {

using testing::Candles;
using testing::Opt;
using testing::Values;

// Pushes the candles in order and collects each step's result.
Values feed(AtrState& s, const Candles& cs) {
  Values out;
  for (const auto& c : cs) out.push_back(s.update(c));
  return out;
}

TEST(TrueRange, TakesTheLargestOfRangeAndGaps) {
  struct Case {
    core::Candle c;
    double prev_close;
    double want;
  };
  const std::vector<Case> cases = {
      {{0, 10, 12, 9, 11, 1}, 10.5, 3.0},  // the range
      {{0, 15, 16, 14, 15, 1}, 10.0, 6.0},  // gap up: high - prev close
      {{0, 5, 6, 4, 5, 1}, 10.0, 6.0},      // gap down: prev close - low
  };
  for (const auto& c : cases) EXPECT_EQ(true_range(c.c, c.prev_close), c.want) << c.want;
}

TEST(AtrState, InitialFields) {
  const AtrState s(14);
  EXPECT_FALSE(s.prev_close);
  EXPECT_EQ(s.n, 14U);
  EXPECT_EQ(s.n_minus_1, 13.0);
  EXPECT_EQ(s.inv_n, 1.0 / 14.0);
  // Negative zero is the exact identity for addition, so the first range added is kept as is,
  // signed zeros included.
  EXPECT_TRUE(std::signbit(s.seed_sum));
  EXPECT_FALSE(s.seeded);
}

TEST(AtrState, SeedIsThePlainMeanWithTheFirstRangeHighLessLow) {
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 15, 16, 14, 15, 1}, {0, 5, 6, 4, 5, 1}, {0, 5, 7, 5, 6, 1}};
  AtrState s(3);
  const Values v = feed(s, cs);
  // Ranges 3, 5 (16 - 11), 11 (15 - 4): mean 19 / 3.
  EXPECT_EQ(v, (Values{std::nullopt, std::nullopt, 19.0 / 3.0, std::fma(19.0 / 3.0, 2.0, 2.0) * (1.0 / 3.0)}));
  EXPECT_EQ(s.prev_close, 6.0);
}

TEST(AtrState, PeriodOneIsTheTrueRangeAndFlatCandlesGiveZero) {
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 15, 16, 14, 15, 1}, {0, 5, 6, 4, 5, 1}};
  AtrState one(1);
  // With period one, each output is that candle's own true range.
  EXPECT_EQ(feed(one, cs), (Values{3.0, 5.0, 11.0}));
  AtrState flat(2);
  const Candles same(5, core::Candle{0, 7, 7, 7, 7, 0});
  // A period-2 seed over flat candles is 0, and every step after it stays 0.
  EXPECT_EQ(feed(flat, same), (Values{std::nullopt, 0.0, 0.0, 0.0, 0.0}));
}

// After the seed: fma(atr, n - 1, tr) times the stored 1 / n. The series is
// long enough that the unfused sum and a division by n both differ somewhere.
TEST(AtrState, StepIsFusedThenTimesTheReciprocal) {
  // Prices near 3 keep the true ranges finer than atr * (n - 1).
  const Candles cs = testing::rough_candles(300, 3.0);
  const std::uint64_t n = 11;
  const double nf = 11.0;
  AtrState s(n);
  const Values got = feed(s, cs);
  double atr = 0.0;
  double sum = -0.0;
  bool unfused_differs = false;
  bool division_differs = false;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    // A reference computed independently, step by step, that got must match exactly.
    const double tr = i == 0 ? cs[i].high - cs[i].low : true_range(cs[i], cs[i - 1].close);
    Opt want;
    if (i + 1 < n) {
      sum += tr;
    } else if (i + 1 == n) {
      sum += tr;
      atr = sum / nf;
      want = atr;
    } else {
      const double next = std::fma(atr, nf - 1.0, tr) * (1.0 / nf);
      // Records whether an unfused multiply-add, or a division by n, would give a different value.
      unfused_differs |= next != (atr * (nf - 1.0) + tr) * (1.0 / nf);
      division_differs |= next != std::fma(atr, nf - 1.0, tr) / nf;
      atr = next;
      want = atr;
    }
    ASSERT_EQ(got[i], want) << "candle " << i;
  }
  // Both must differ at least once, or the series could not tell the three forms apart.
  EXPECT_TRUE(unfused_differs);
  EXPECT_TRUE(division_differs);
}

}  // namespace
}  // namespace velmor::indicators
