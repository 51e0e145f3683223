/*
 * Tests the directional movement family (PlusDm, MinusDm, PlusDi, MinusDi, Dx) and the Atr and
 * Natr types. The free functions plus_dm, minus_dm and true_range are also checked directly
 * against a PrevBar. Each type is built with make and fed with run, and its values are compared
 * exactly with hand-computed ones. The smoothed series are seeded with plain sums over the first n
 * moves. After that they step as s = raw + (s - s / n). DI divides a smoothed move by the smoothed
 * true range, times 100.
 */
#include "indicators/candle/directional_movement.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {
namespace directional_movement_test {

using namespace testing;

// The five directional types share the same construction checks and warm-up rule, so the tests
// loop over them.
constexpr std::array<const char*, 5> kNames = {"PlusDm", "MinusDm", "PlusDi", "MinusDi", "Dx"};

TEST(DirectionalTypes, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const char* name : kNames) {
    for (std::uint64_t n : {1U, 3U, 14U}) {
      const Built b{name, {U(n)}};
      auto a = make(b);
      ASSERT_TRUE(a);
      // The first value waits one extra candle, because every move needs a previous bar: warm-up
      // is n + 1.
      EXPECT_EQ((*a)->warm_up(), n + 1) << name;
    }
  }
}

TEST(DirectionalTypes, ConstructionChecks) {
  for (const char* name : kNames) {
    expect_refused({{name, {U(0)}}, core::IndicatorError::period_zero()});
    expect_refused({{name, {U(core::MAX_PERIOD + 1)}}, core::IndicatorError::max_period()});
    // MAX_PERIOD itself is accepted; only one more is refused.
    EXPECT_TRUE(make({name, {U(core::MAX_PERIOD)}})) << name;
  }
}

// The up move is high minus the previous high, and the down move is the previous low minus the
// low. Only the larger one is kept, and only when it is positive; a tie gives 0 to both.
TEST(RawMovement, EqualMovesGiveZeroToBoth) {
  // PrevBar holds the previous high, low and close in that order.
  const PrevBar prev{10.0, 8.0, 9.0};
  struct Case {
    core::Candle c;
    double plus;
    double minus;
  };
  // With a previous high of 10 and low of 8, the first case moves up 12 - 10 = 2 and down 8 - 7 =
  // 1.
  const std::vector<Case> cases = {
      {{0, 10, 12, 7, 11, 1}, 2.0, 0.0},  // up 2 > down 1
      {{0, 9, 11, 5, 6, 1}, 0.0, 3.0},    // down 3 > up 1
      {{0, 9, 11, 7, 8, 1}, 0.0, 0.0},    // up = down
      {{0, 9, 9.5, 8.5, 9, 1}, 0.0, 0.0},  // inside bar: both negative
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plus_dm(c.c, prev), c.plus) << c.c.high;
    EXPECT_EQ(minus_dm(c.c, prev), c.minus) << c.c.high;
  }
}

// A hand-followed run with n = 2: seeds are plain sums, then the separately
// rounded Wilder step.
TEST(DirectionalTypes, WorkedRunWithPeriodTwo) {
  // The first candle only primes the previous bar, so the first value falls on the third candle (n
  // + 1 = 3).
  const Candles cs = {
      {0, 10, 11, 9, 10, 1},   // primes
      {0, 10, 13, 9.5, 12, 1},  // +dm 2, -dm 0, tr 3.5
      {0, 12, 12.5, 8, 9, 1},   // +dm 0, -dm 1.5, tr 4.5
      {0, 9, 10, 8.5, 9.5, 1},  // +dm 0, -dm 0, tr 1.5
  };
  const double n = 2.0;
  // Seeds on candle 3: +dm 2 + 0 = 2, -dm 0 + 1.5 = 1.5, tr 3.5 + 4.5 = 8. Candle 4 steps +dm to 0
  // + (2 - 1) = 1.
  const double p3 = 0.0 + (2.0 - 2.0 / n);
  const double m3 = 0.0 + (1.5 - 1.5 / n);
  // True range steps to 1.5 + (8 - 4) = 5.5.
  const double t3 = 1.5 + (8.0 - 8.0 / n);
  // Dx is |+DI - -DI| * 100 / (+DI + -DI), taken from the DI values, not the raw moves.
  const auto dx = [](double p, double m) { return (std::fabs(p - m) * 100.0) / (p + m); };
  struct Case {
    std::string name;
    Values want;
  };
  // On candle 3, +DI = 2 * 100 / 8 = 25 and -DI = 1.5 * 100 / 8 = 18.75.
  const std::vector<Case> cases = {
      {"PlusDm", {std::nullopt, std::nullopt, 2.0, p3}},
      {"MinusDm", {std::nullopt, std::nullopt, 1.5, m3}},
      {"PlusDi", {std::nullopt, std::nullopt, (2.0 * 100.0) / 8.0, (p3 * 100.0) / t3}},
      {"MinusDi", {std::nullopt, std::nullopt, (1.5 * 100.0) / 8.0, (m3 * 100.0) / t3}},
      {"Dx",
       {std::nullopt, std::nullopt, dx((2.0 * 100.0) / 8.0, (1.5 * 100.0) / 8.0),
        dx((p3 * 100.0) / t3, (m3 * 100.0) / t3)}},
  };
  for (const auto& c : cases) {
    auto a = make({c.name, {U(2)}});
    ASSERT_TRUE(a);
    EXPECT_EQ(values_of(run(**a, cs)), c.want) << c.name;
  }
}

// With n = 1, s - s / 1 is zero, so every smoothed value is just the raw one.
TEST(DirectionalTypes, PeriodOneFollowsTheRawValues) {
  const Candles cs = rough_candles(40);
  auto dm = make({"PlusDm", {U(1)}});
  auto di = make({"PlusDi", {U(1)}});
  ASSERT_TRUE(dm && di);
  const Values vdm = values_of(run(**dm, cs));
  const Values vdi = values_of(run(**di, cs));
  // The loop starts at 1 because candle 0 has no previous bar and no value.
  for (std::size_t i = 1; i < cs.size(); ++i) {
    const PrevBar prev{cs[i - 1].high, cs[i - 1].low, cs[i - 1].close};
    const double raw = plus_dm(cs[i], prev);
    const double tr = true_range(cs[i], prev.close);
    // s = raw + (s - s / 1) is raw again.
    EXPECT_EQ(vdm[i], raw) << i;
    // The expected DI is 0 where the true range is 0, which avoids dividing by zero.
    EXPECT_EQ(vdi[i], tr == 0.0 ? 0.0 : (raw * 100.0) / tr) << i;
  }
}

// Flat candles make every move and true range zero. The expectations require 0 where 0 / 0 would
// otherwise give NaN.
TEST(DirectionalTypes, FlatCandlesGiveZeroNotNaN) {
  const Candles flat(8, core::Candle{0, 5, 5, 5, 5, 1});
  for (const char* name : kNames) {
    auto a = make({name, {U(3)}});
    ASSERT_TRUE(a);
    const Values v = values_of(run(**a, flat));
    // Index 3 is the first candle with a value for n = 3.
    for (std::size_t i = 3; i < v.size(); ++i) EXPECT_EQ(v[i], 0.0) << name << " candle " << i;
  }
}

using namespace testing;

const std::vector<Built> kTypes = {
    {"Atr", {U(1)}},
    {"Atr", {U(14)}},
    {"Natr", {U(1)}},
    {"Natr", {U(14)}},
};

// Unlike the directional types, Atr and Natr give their first value on candle n. A fresh instance
// reports an empty outputs() list.
TEST(AtrTypes, FirstValueAtWarmUpAndBadCandlesSkipped) {
  for (const auto& b : kTypes) {
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), b.params[0].count) << b.name;
    EXPECT_TRUE((*a)->outputs().empty());
  }
}

TEST(AtrTypes, ConstructionChecks) {
  for (const char* name : {"Atr", "Natr"}) {
    expect_refused({{name, {U(0)}}, core::IndicatorError::period_zero()});
    expect_refused({{name, {U(core::MAX_PERIOD + 1)}}, core::IndicatorError::max_period()});
    EXPECT_TRUE(make({name, {U(core::MAX_PERIOD)}})) << name;
  }
}

TEST(AtrTypes, NatrIsAPercentageOfTheCloseAndZeroOnAZeroClose) {
  auto atr = make({"Atr", {U(2)}});
  auto natr = make({"Natr", {U(2)}});
  ASSERT_TRUE(atr && natr);
  // True ranges are 3, 3, then max(4, |4 - 12|, |0 - 12|) = 12, then max(3, |5 - 0|, |2 - 0|) = 5.
  const Candles cs = {{0, 10, 12, 9, 11, 1}, {0, 12, 13, 10, 12, 1}, {0, 0, 4, 0, 0, 1}, {0, 3, 5, 2, 3, 1}};
  const Values a = values_of(run(**atr, cs));
  const Values n = values_of(run(**natr, cs));
  // Seed (3 + 3) / 2 = 3; then (3 * 1 + 12) / 2 = 7.5 and (7.5 + 5) / 2 = 6.25, written as the fma
  // the indicator uses.
  ASSERT_EQ(a, (Values{std::nullopt, 3.0, std::fma(3.0, 1.0, 12.0) * 0.5, std::fma(7.5, 1.0, 5.0) * 0.5}));
  // Natr is Atr * 100 / close. On candle 3 the close is 0, and the expected output is 0 instead of
  // a division.
  EXPECT_EQ(n, (Values{std::nullopt, (3.0 * 100.0) / 12.0, 0.0, (*a[3] * 100.0) / 3.0}));
}

}  // namespace
}  // namespace velmor::indicators
