/*
 * Tests seven parameterless pivot-level indicators. Each has a warm-up of 1 and an empty outputs()
 * list, yet every step returns named levels computed from that candle alone. `outputs_of` runs a
 * fresh instance over one candle and checks that the step's value equals its first output. Flat
 * candles must collapse every level to the price, and hand-worked candles check each formula. The
 * last test confirms that a run over many candles gives each bar the same levels as a fresh
 * instance on that bar alone.
 */
#include "indicators/candle/pivots.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"

namespace velmor::indicators {
namespace pivots_test {

using namespace testing;

// Candle from open, high, low and close, with volume 1.
core::Candle ohlc(double o, double h, double l, double c) { return {0, o, h, l, c, 1.0}; }

// A fresh indicator on each call, so no earlier bar can reach the result; used as the reference
// for the no-memory test.
Outputs outputs_of(const Built& b, const core::Candle& c) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  const auto steps = run(**a, {c});
  EXPECT_TRUE(same(steps[0].value, steps[0].outputs.at(0).second)) << b.name;
  return steps[0].outputs;
}

// Factory names with empty parameter lists; kDemark's and kTdRange's worked cases share the same
// X.
const Built kWoodie{"WoodiePivots", {}};
const Built kClassic{"ClassicPivots", {}};
const Built kFibonacci{"FibonacciPivots", {}};
const Built kCamarilla{"Camarilla", {}};
const Built kDemark{"DemarkPivots", {}};
const Built kCpr{"CentralPivotRange", {}};
const Built kTdRange{"TdRangeProjection", {}};

// Every type gives a value from its first candle and lists no outputs up front.
TEST(Pivots, WarmUpAndNoOutputs) {
  for (const Built& b : {kWoodie, kClassic, kFibonacci, kCamarilla, kDemark, kCpr, kTdRange}) {
    expect_warm_up({b, 1});
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_TRUE((*a)->outputs().empty()) << b.name;
  }
}

TEST(Pivots, WorkedExamples) {
  struct Case {
    std::string what;
    Built built;
    core::Candle candle;
    Outputs want;
  };
  // Camarilla's R is the range times 1.1; for a range of 12 it is 13.200000000000001, checked at
  // the end, and levels are close ± R/12, R/6, R/4, R/2.
  const double cam_r = (112.0 - 100.0) * 1.1;
  // The additions are grouped as written so that the bitwise comparison in same_outputs holds; for
  // 9, 12, 8, 10 this gives 10.
  const double fib_pp = (10.0 + (8.0 + 12.0)) / 3.0;
  // The central pivot for closes of 109 and 101 over high 110 and low 100, whose middle M is 105.
  const double cpr_up = (109.0 + (110.0 + 100.0)) / 3.0;
  const double cpr_down = (101.0 + (110.0 + 100.0)) / 3.0;
  // Worked numbers: Woodie for 9, 12, 8, 11 gives pp (12 + 8 + 2 x 11) / 4 = 10.5, r1 2pp - low =
  // 13, r2 pp + range = 14.5. Demark's falling bar gives X = 12 + 2 x 8 + 9 = 37, pp X/4 = 9.25,
  // r1 X/2 - low, s1 X/2 - high. TdRange's high and low equal Demark's r1 and s1: 10.5 and 6.5.
  const std::vector<Case> cases = {
      {"flat", kWoodie, ohlc(100, 100, 100, 100), {{"pp", 100.0}, {"r1", 100.0}, {"r2", 100.0}, {"s1", 100.0}, {"s2", 100.0}}},
      {"flat", kClassic, ohlc(100, 100, 100, 100),
       {{"pp", 100.0}, {"r1", 100.0}, {"r2", 100.0}, {"r3", 100.0}, {"s1", 100.0}, {"s2", 100.0}, {"s3", 100.0}}},
      {"flat", kFibonacci, ohlc(100, 100, 100, 100),
       {{"pp", 100.0}, {"r1", 100.0}, {"r2", 100.0}, {"r3", 100.0}, {"s1", 100.0}, {"s2", 100.0}, {"s3", 100.0}}},
      {"flat", kCamarilla, ohlc(100, 100, 100, 100),
       {{"pp", 100.0}, {"r1", 100.0}, {"r2", 100.0}, {"r3", 100.0}, {"r4", 100.0}, {"s1", 100.0}, {"s2", 100.0},
        {"s3", 100.0}, {"s4", 100.0}}},
      {"flat: X = 400", kDemark, ohlc(100, 100, 100, 100), {{"pp", 100.0}, {"r1", 100.0}, {"s1", 100.0}}},
      {"flat", kCpr, ohlc(100, 100, 100, 100), {{"pivot", 100.0}, {"tc", 100.0}, {"bc", 100.0}}},
      {"flat", kTdRange, ohlc(100, 100, 100, 100), {{"high", 100.0}, {"low", 100.0}}},
      {"close twice", kWoodie, ohlc(9, 12, 8, 11), {{"pp", 10.5}, {"r1", 13.0}, {"r2", 14.5}, {"s1", 9.0}, {"s2", 6.5}}},
      {"typical", kClassic, ohlc(9, 12, 8, 10),
       {{"pp", 10.0}, {"r1", 12.0}, {"r2", 14.0}, {"r3", 16.0}, {"s1", 8.0}, {"s2", 6.0}, {"s3", 4.0}}},
      {"typical", kFibonacci, ohlc(9, 12, 8, 10),
       {{"pp", fib_pp}, {"r1", 0.382 * 4.0 + fib_pp}, {"r2", 0.618 * 4.0 + fib_pp}, {"r3", 4.0 + fib_pp},
        {"s1", fib_pp - 0.382 * 4.0}, {"s2", fib_pp - 0.618 * 4.0}, {"s3", fib_pp - 4.0}}},
      // A range of 12: R = 12 x 1.1 = 13.200000000000001.
      {"range 12", kCamarilla, ohlc(101, 112, 100, 106),
       {{"pp", ((100.0 + 112.0) + 106.0) / 3.0}, {"r1", 106.0 + cam_r / 12.0}, {"r2", 106.0 + cam_r / 6.0},
        {"r3", 106.0 + 0.25 * cam_r}, {"r4", 106.0 + 0.5 * cam_r}, {"s1", 106.0 - cam_r / 12.0},
        {"s2", 106.0 - cam_r / 6.0}, {"s3", 106.0 - 0.25 * cam_r}, {"s4", 106.0 - 0.5 * cam_r}}},
      // Open above close weights the low twice, close above open the high,
      // equal ones the close.
      {"falling bar", kDemark, ohlc(11, 12, 8, 9), {{"pp", 9.25}, {"r1", 18.5 - 8.0}, {"s1", 18.5 - 12.0}}},
      {"rising bar", kDemark, ohlc(9, 12, 8, 11), {{"pp", 10.75}, {"r1", 21.5 - 8.0}, {"s1", 21.5 - 12.0}}},
      {"doji", kDemark, ohlc(10, 12, 8, 10), {{"pp", 10.0}, {"r1", 12.0}, {"s1", 8.0}}},
      {"falling bar", kTdRange, ohlc(11, 12, 8, 9), {{"high", 10.5}, {"low", 6.5}}},
      {"rising bar", kTdRange, ohlc(9, 12, 8, 11), {{"high", 13.5}, {"low", 9.5}}},
      // The larger of 2 pivot - M and M is always tc.
      {"close above the middle", kCpr, ohlc(104, 110, 100, 109),
       {{"pivot", cpr_up}, {"tc", (cpr_up + cpr_up) - 105.0}, {"bc", 105.0}}},
      {"close below the middle", kCpr, ohlc(104, 110, 100, 101),
       {{"pivot", cpr_down}, {"tc", 105.0}, {"bc", (cpr_down + cpr_down) - 105.0}}},
  };
  // Each failure names the indicator and the case.
  for (const auto& c : cases) EXPECT_TRUE(same_outputs(outputs_of(c.built, c.candle), c.want)) << c.built.name << " " << c.what;
  // Pins the rounded product, so the Camarilla levels above are checked against R as computed, not
  // against 13.2.
  EXPECT_EQ(cam_r, 13.200000000000001);
}

// Each bar's levels are its own: no memory from earlier bars.
TEST(Pivots, NoMemoryBetweenBars) {
  // Forty rough candles give a varied sequence in which any carried-over state would show.
  const Candles cs = rough_candles(40);
  for (const Built& b : {kWoodie, kClassic, kFibonacci, kCamarilla, kDemark, kCpr, kTdRange}) {
    auto a = make(b);
    ASSERT_TRUE(a);
    const auto steps = run(**a, cs);
    for (std::size_t i = 0; i < cs.size(); ++i)
      EXPECT_TRUE(same_outputs(steps[i].outputs, outputs_of(b, cs[i]))) << b.name << " at " << i;
  }
}

}  // namespace
}  // namespace velmor::indicators
