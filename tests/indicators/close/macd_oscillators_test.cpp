/*
 * Tests oscillators built on averages of closes, each made from a catalogue name and argument
 * list. Tables of rows hold declared warm-ups, construction refusals with the error each must
 * give, and worked values traced by hand, and the fixture's expect_warm_up, expect_refused and
 * expect_values check each row. Separate Stc tests compare the clamped value with the second
 * smoothing stage and show that an unbounded cycle yields nothing, and an ElderImpulse table shows
 * when an impulse direction first appears.
 */
#include "indicators/close/macd_oscillators.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators {
namespace macd_oscillators_test {

using namespace testing;
using core::IndicatorError;

TEST(MacdOscillators, DeclaredWarmUps) {
  // The rows fit these sums: PpoHistogram and MacdHistogram slow + signal - 1 (26 + 9 - 1 = 34);
  // Stc slow + 2 * cycle - 2 (50 + 20 - 2 = 68), saturating at kHuge; Coppock longer rate of
  // change + 1 + average - 1 (14 + 1 + 10 - 1 = 24); Trix 3 * period - 1; Tsi the sum of its
  // periods (38); Pmo 2 whatever its periods; ElderImpulse one past the larger of trend and MACD
  // warm-up (34 + 1, 40 + 1).
  const std::vector<WarmUpCase> cases = {
      {{"Apo", {U(12), U(26)}}, 26},
      {{"Ppo", {U(12), U(26)}}, 26},
      {{"PpoHistogram", {U(12), U(26), U(9)}}, 34},
      {{"MacdHistogram", {U(12), U(26), U(9)}}, 34},
      {{"Stc", {U(23), U(50), U(10), F(0.5)}}, 68},
      {{"Stc", {U(23), U(50), U(kHuge), F(0.5)}}, kHuge},  // saturates
      {{"Coppock", {U(14), U(11), U(10)}}, 24},
      {{"Trix", {U(15)}}, 44},
      {{"Trix", {U(kMax)}}, 3 * kMax - 1},
      {{"Tsi", {U(25), U(13)}}, 38},
      {{"Pmo", {U(35), U(kHuge)}}, 2},
      {{"ElderImpulse", {U(13), U(12), U(26), U(9)}}, 35},
      {{"ElderImpulse", {U(40), U(12), U(26), U(9)}}, 41},
  };
  for (const auto& c : cases) expect_warm_up(c);
}

TEST(MacdOscillators, ConstructorChecksInOrder) {
  const IndicatorError zero = IndicatorError::period_zero();
  const IndicatorError max = IndicatorError::max_period();
  const IndicatorError apo = IndicatorError::invalid_period("APO fast period must be strictly less than slow");
  const IndicatorError ppo = IndicatorError::invalid_period("PPO fast period must be < slow period");
  const IndicatorError macd = IndicatorError::invalid_period("fast period must be strictly less than slow period");
  const IndicatorError stc = IndicatorError::invalid_period("STC fast period must be strictly less than slow");
  const IndicatorError factor = IndicatorError::invalid_period("STC factor must be a finite value in (0, 1]");
  const IndicatorError pmo = IndicatorError::invalid_period("PMO smoothing periods must be >= 2");
  // Each row pits two checks and shows which runs first. Apo and MacdHistogram give the order
  // error before MAX_PERIOD, but PpoHistogram checks its signal fully (zero, then bound) before
  // the order. Stc checks zero, then order, then factor, and only then MAX_PERIOD. Coppock, Tsi
  // and ElderImpulse find a zero anywhere before any bound, except that ElderImpulse checks the
  // trend bound before the MACD zeros. Pmo refuses any smoothing period of 1.
  const std::vector<Refusal> cases = {
      {{"Apo", {U(0), U(0)}}, zero},
      {{"Apo", {U(kMax + 2), U(kMax + 1)}}, apo},
      {{"Apo", {U(3), U(3)}}, apo},
      {{"Apo", {U(3), U(kMax + 1)}}, max},
      {{"Ppo", {U(5), U(0)}}, zero},
      {{"Ppo", {U(5), U(5)}}, ppo},
      {{"Ppo", {U(5), U(kMax + 1)}}, max},
      {{"PpoHistogram", {U(5), U(5), U(0)}}, zero},
      {{"PpoHistogram", {U(5), U(5), U(kMax + 1)}}, max},
      {{"PpoHistogram", {U(0), U(5), U(3)}}, zero},
      {{"PpoHistogram", {U(5), U(5), U(3)}}, ppo},
      {{"PpoHistogram", {U(5), U(kMax + 1), U(3)}}, max},
      {{"MacdHistogram", {U(kMax + 5), U(3), U(0)}}, zero},
      {{"MacdHistogram", {U(4), U(3), U(kMax + 1)}}, macd},
      {{"MacdHistogram", {U(2), U(3), U(kMax + 1)}}, max},
      {{"MacdHistogram", {U(2), U(kMax + 1), U(3)}}, max},
      {{"Stc", {U(2), U(3), U(0), F(2.0)}}, zero},
      {{"Stc", {U(3), U(3), U(5), F(2.0)}}, stc},
      {{"Stc", {U(2), U(kMax + 1), U(5), F(0.0)}}, factor},
      {{"Stc", {U(2), U(3), U(5), F(-0.0)}}, factor},
      {{"Stc", {U(2), U(3), U(5), F(-0.5)}}, factor},
      {{"Stc", {U(2), U(3), U(5), F(1.5)}}, factor},
      {{"Stc", {U(2), U(3), U(5), F(kNan)}}, factor},
      {{"Stc", {U(2), U(3), U(5), F(kInf)}}, factor},
      {{"Stc", {U(2), U(kMax + 1), U(5), F(1.0)}}, max},
      {{"Coppock", {U(kMax + 1), U(2), U(0)}}, zero},
      {{"Coppock", {U(kMax + 1), U(2), U(3)}}, max},
      {{"Coppock", {U(2), U(kMax + 1), U(3)}}, max},
      {{"Coppock", {U(2), U(3), U(kMax + 1)}}, max},
      {{"Trix", {U(0)}}, zero},
      {{"Trix", {U(kMax + 1)}}, max},
      {{"Tsi", {U(kMax + 1), U(0)}}, zero},
      {{"Tsi", {U(kMax + 1), U(2)}}, max},
      {{"Tsi", {U(2), U(kMax + 1)}}, max},
      {{"Pmo", {U(1), U(0)}}, zero},
      {{"Pmo", {U(1), U(5)}}, pmo},
      {{"Pmo", {U(5), U(1)}}, pmo},
      {{"ElderImpulse", {U(0), U(0), U(0), U(0)}}, zero},
      {{"ElderImpulse", {U(kMax + 1), U(0), U(0), U(0)}}, max},
      {{"ElderImpulse", {U(5), U(3), U(3), U(0)}}, zero},
      {{"ElderImpulse", {U(5), U(3), U(3), U(kMax + 1)}}, macd},
      {{"ElderImpulse", {U(5), U(3), U(kMax + 1), U(2)}}, max},
      {{"ElderImpulse", {U(5), U(3), U(4), U(kMax + 1)}}, max},
  };
  for (const auto& r : cases) expect_refused(r);

  // Accepted edges: MAX_PERIOD itself, a factor of exactly 1, an unbounded
  // Stc cycle and unbounded Pmo periods.
  const std::vector<Built> ok = {
      {"Apo", {U(kMax - 1), U(kMax)}},
      {"Stc", {U(2), U(3), U(kHuge), F(1.0)}},
      {"Stc", {U(2), U(3), U(5), F(std::numeric_limits<double>::denorm_min())}},
      {"Pmo", {U(kHuge), U(kHuge)}},
      {"Coppock", {U(kMax), U(kMax), U(kMax)}},
  };
  // denorm_min is the smallest positive double, so this row shows that any positive finite factor
  // up to 1 is accepted.
  for (const auto& b : ok) EXPECT_TRUE(make(b)) << b.name;
}

TEST(MacdOscillators, WorkedExamples) {
  const double third = 1.0 - 2.0 / 3.0;  // beta of a two-bar average
  // Fast average 2 seeds at 1.5, the mean of 1 and 2, then takes 3 with weight 2/3: 2 + 0.5 = 2.5.
  // The slow average 3 seeds at 2, the mean of all three, so APO = 0.5.
  const double apo3 = std::fma(2.0 / 3.0, 3.0, third * 1.5) - 2.0;
  // MacdHistogram 1, 2, 2 over 1, 3, 5: the slow line seeds at 2 from 1 and 3, then moves to 2/3 *
  // 5 + 1/3 * 2 = 4, so the MACD line is 5 - 4 = 1. The line was also 3 - 2 = 1 a close earlier,
  // and the two lines seed the signal at their mean.
  const double slow3 = std::fma(2.0 / 3.0, 5.0, third * 2.0);
  const double macd3 = 5.0 - slow3;
  // Period-1 averages equal their inputs, which keeps many rows short: Trix 1 is the percent
  // change, 2 to 3 is 50 and 3 to 6 is 100. Tsi 1, 1 is 100 times the sign of each change. Coppock
  // 1, 1, 1 adds two one-bar rates, 5 to 10 giving 100 twice. Ppo 1, 2 over 2, 4 puts the close 4
  // against the mean 3. Pmo's 250 is ten times a 25 percent rise. For Stc, factor 1 drops from 100
  // straight to 0, while 0.5 moves halfway, to 50.
  const std::vector<Example> cases = {
      {{"Apo", {U(2), U(3)}}, {1, 2, 3}, {{}, {}, apo3}},
      {{"Ppo", {U(1), U(2)}}, {2, 4}, {{}, ((4.0 - 3.0) * 100.0) / 3.0}},
      // A slow average of exactly 0 gives 0.
      {{"Ppo", {U(1), U(2)}}, {-1, 1}, {{}, 0.0}},
      {{"PpoHistogram", {U(1), U(2), U(1)}}, {2, 4, 3}, {{}, 0.0, 0.0}},
      {{"MacdHistogram", {U(1), U(2), U(2)}}, {1, 3, 5}, {{}, {}, macd3 - (macd3 + 1.0) / 2.0}},
      // A one-value window has no range; neither do constant closes.
      {{"Stc", {U(1), U(2), U(1), F(0.5)}}, {1, 5, 2, 8, 3}, {{}, 0.0, 0.0, 0.0, 0.0}},
      {{"Stc", {U(2), U(3), U(2), F(0.5)}}, {7, 7, 7, 7, 7, 7}, {{}, {}, {}, {}, 0.0, 0.0}},
      {{"Stc", {U(1), U(2), U(2), F(1.0)}}, {10, 10, 9, 12, 12}, {{}, {}, {}, 100.0, 0.0}},
      {{"Stc", {U(1), U(2), U(2), F(0.5)}}, {10, 10, 9, 12, 12}, {{}, {}, {}, 100.0, 50.0}},
      // A rate of change from a zero close counts as 0.
      {{"Coppock", {U(1), U(1), U(1)}}, {0, 5, 10}, {{}, 0.0, 200.0}},
      {{"Coppock", {U(1), U(2), U(1)}}, {1, 2, 4}, {{}, {}, 400.0}},
      {{"Coppock", {U(1), U(1), U(2)}}, {1, 2, 3}, {{}, {}, (1.0 * 200.0 + 2.0 * 100.0) / 3.0}},
      {{"Trix", {U(1)}}, {2, 3, 6}, {{}, 50.0, 100.0}},
      {{"Trix", {U(1)}}, {0, 5}, {{}, 0.0}},
      {{"Tsi", {U(1), U(1)}}, {1, 3, 2}, {{}, 100.0, -100.0}},
      {{"Tsi", {U(2), U(2)}}, {4, 4, 4, 4, 4}, {{}, {}, {}, 0.0, 0.0}},
      {{"Pmo", {U(2), U(2)}}, {4, 5, 0, 3}, {{}, 250.0, -1000.0, 0.0}},
      {{"Pmo", {U(4), U(2)}},
       {4, 5, 6},
       {{}, 250.0, 10.0 * std::fma(0.5, (6.0 / 5.0 + -1.0) * 100.0, 0.5 * 25.0)}},
      // The trend rises but the histogram stays 0.
      {{"ElderImpulse", {U(1), U(1), U(2), U(1)}}, {1, 2, 3, 4}, {{}, {}, 0.0, 0.0}},
      {{"ElderImpulse", {U(1), U(1), U(2), U(2)}}, {1, 2, 4, 8, 16}, {{}, {}, {}, 1.0, 1.0}},
      {{"ElderImpulse", {U(1), U(1), U(2), U(2)}}, {-1, -2, -4, -8}, {{}, {}, {}, -1.0}},
  };
  for (const auto& c : cases) expect_values(c);
  // The fma form only reaches 0.5 within rounding, so this check uses a tolerance instead of
  // equality.
  EXPECT_NEAR(apo3, 0.5, 1e-15);
}

TEST(Stc, ClampsTheValueButKeepsTheSmoothedOne) {
  auto s = Stc::create(3, 7, 4, 0.5);
  ASSERT_TRUE(s);
  int values = 0;
  for (double x : testing::wavy(300)) {
    const auto v = s->update(x);
    if (!v) continue;
    ++values;
    ASSERT_TRUE(s->second_stage());
    const double d2 = *s->second_stage();
    // The published value is the second stage clamped to 0..100; the second stage itself stays
    // unclamped.
    EXPECT_EQ(*v, d2 < 0.0 ? 0.0 : (d2 > 100.0 ? 100.0 : d2));
    EXPECT_GE(*v, 0.0);
    EXPECT_LE(*v, 100.0);
  }
  // Stc 3, 7, 4 warms up at 7 + 2 * 4 - 2 = 13 closes, so 300 closes give 288 values.
  EXPECT_EQ(values, 300 - (7 + 2 * 4 - 2) + 1);
}

TEST(Stc, UnboundedCycleAllocatesOnlyWhatArrives) {
  auto s = Stc::create(1, 2, std::numeric_limits<std::uint64_t>::max(), 1.0);
  ASSERT_TRUE(s);
  // With the largest uint64 as cycle, warm-up cannot complete, so after four closes neither a
  // value nor a second stage exists.
  for (double x : {1.0, 2.0, 3.0, 4.0}) EXPECT_FALSE(s->update(x));
  EXPECT_FALSE(s->second_stage());
}

TEST(ElderImpulse, DirectionsNeedBothLinesTwice) {
  struct Case {
    const char* what;
    Example example;
  };
  const auto elder = [](std::uint64_t trend, std::uint64_t fast, std::uint64_t slow, std::uint64_t signal) -> Built {
    return {"ElderImpulse", {U(trend), U(fast), U(slow), U(signal)}};
  };
  // For the constant row, elder 2, 1, 2, 2 has MACD warm-up 2 + 2 - 1 = 3, so it yields 0 from the
  // fourth close, with a flat trend and histogram. Rising and falling rows start one close later
  // than the histogram for the same reason.
  const std::vector<Case> cases = {
      // The histogram (signal of one bar) is always 0: no impulse either way.
      {"histogram unchanged", {elder(1, 1, 2, 1), {1, 2, 3, 4}, {{}, {}, 0.0, 0.0}}},
      {"both rise", {elder(1, 1, 2, 2), {1, 2, 4, 8, 16}, {{}, {}, {}, 1.0, 1.0}}},
      {"both fall", {elder(1, 1, 2, 2), {-1, -2, -4, -8}, {{}, {}, {}, -1.0}}},
      // The trend average comes last here: the first pair is stored at its
      // seed, the first value one close later.
      {"slow trend", {elder(4, 1, 2, 1), {1, 2, 3, 4, 5, 6}, {{}, {}, {}, {}, 0.0, 0.0}}},
      {"constant", {elder(2, 1, 2, 2), {3, 3, 3, 3, 3}, {{}, {}, {}, 0.0, 0.0}}},
  };
  for (const auto& c : cases) {
    // Labels any failing expectation with the row's description.
    SCOPED_TRACE(c.what);
    expect_values(c.example);
  }
}

}  // namespace
}  // namespace velmor::indicators
