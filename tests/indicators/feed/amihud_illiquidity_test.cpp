#include "indicators/feed/amihud_illiquidity.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/trades_fixture.hpp"

namespace velmor::indicators {
namespace amihud_illiquidity_test {

using namespace testing;

Built amihud(std::uint64_t n) { return {"AmihudIlliquidity", {U(n)}}; }
Built roll(std::uint64_t n) { return {"RollMeasure", {U(n)}}; }

// |ln(p / prev)| / (p * size)
double term(double prev, double p, double size) { return std::fabs(std::log(p / prev)) / (p * size); }

TEST(AmihudIlliquidity, ConstructorChecks) {
  expect_refused({amihud(0), core::IndicatorError::period_zero()});
  expect_refused({amihud(kMax + 1), core::IndicatorError::max_period()});
  const auto short_window = core::IndicatorError::invalid_period("Roll measure needs period >= 3");
  for (std::uint64_t n : {0, 1, 2}) expect_refused({roll(n), short_window});
  expect_refused({roll(kMax + 1), core::IndicatorError::max_period()});
  for (const auto& b : {amihud(1), amihud(kMax), roll(3), roll(kMax)}) {
    auto a = make(b);
    ASSERT_TRUE(a) << b.name;
    EXPECT_EQ((*a)->warm_up(), b.params[0].count + 1) << b.name;
  }
}

TEST(AmihudIlliquidity, WindowOfPrintsWithItsResummation) {
  const double t1 = term(100.0, 101.0, 2.0);
  const double t2 = term(101.0, 99.0, 1.0);
  const double t3 = term(99.0, 99.5, 4.0);
  const double t4 = term(99.5, 102.0, 0.5);
  // Window 2: re-summed exactly after the 2nd and 4th terms.
  const double s2 = (-0.0 + t1) + t2;
  const double s3 = (s2 - t1) + t3;
  const double s4 = (-0.0 + t3) + t4;
  const std::vector<Prints> bars{
      {buy(0.0, 50.0)},                    // zero size: skipped, does not even prime
      {buy(1.0, 100.0), buy(0.0, 500.0)},  // primes
      {buy(2.0, 101.0)},
      {},
      {sell(1.0, 99.0), buy(0.0, 1.0)},  // a zero-size print after the value keeps it
      {buy(0.0, 7.0)},                   // only zero sizes: the last value again
      {buy(4.0, 99.5), sell(0.5, 102.0)},
  };
  expect_trades(amihud(2), bars,
                {std::nullopt, std::nullopt, std::nullopt, std::nullopt, s2 / 2.0, s2 / 2.0, s4 / 2.0});
  // Between the two prints of the last bar the sum was s3: one more print
  // shows it.
  expect_trades(amihud(2), {{buy(1.0, 100.0)}, {buy(2.0, 101.0), sell(1.0, 99.0)}, {buy(4.0, 99.5)}},
                {std::nullopt, s2 / 2.0, s3 / 2.0});
}

TEST(AmihudIlliquidity, AnInfiniteTermLeavesNoNaNBehind) {
  // A subnormal size makes the term infinite; once it has left the window
  // the values are finite again, not NaN until the next re-summation.
  const double tiny = 1e-320;
  const std::vector<Prints> bars{{buy(1.0, 100.0)}, {buy(1.0, 101.0)}, {buy(tiny, 102.0)},
                                 {buy(1.0, 103.0)}, {buy(1.0, 104.0)}, {buy(1.0, 105.0)}};
  const double t4 = term(102.0, 103.0, 1.0);
  const double t5 = term(103.0, 104.0, 1.0);
  const double t6 = term(104.0, 105.0, 1.0);
  const Values got = run_trades(amihud(3), bars);
  ASSERT_EQ(got.size(), bars.size());
  EXPECT_EQ(got[3], Opt(kInf));
  EXPECT_EQ(got[4], Opt(kInf));
  EXPECT_TRUE(same(got[5], (((-0.0 + t4) + t5) + t6) / 3.0)) << got[5].value_or(-1.0);
}

TEST(RollMeasure, BouncingPricesGiveASpreadATrendNone) {
  // Changes +1 -1 +1, then -1 +1 -1 in the window of 3.
  const double up = (((-0.0 + 1.0) + -1.0) + 1.0) / 3.0;
  const double cov_up = ((0.0 + (-1.0 - up) * (1.0 - up)) + (1.0 - up) * (-1.0 - up)) / 2.0;
  const double down = (((-0.0 + -1.0) + 1.0) + -1.0) / 3.0;
  const double cov_down = ((0.0 + (1.0 - down) * (-1.0 - down)) + (-1.0 - down) * (1.0 - down)) / 2.0;
  expect_trades(roll(3), {{buy(1.0, 100.0), sell(1.0, 101.0)}, {}, {buy(1.0, 100.0), sell(1.0, 101.0)}, {buy(1.0, 100.0)}},
                {std::nullopt, std::nullopt, std::sqrt(-cov_up) + std::sqrt(-cov_up),
                 std::sqrt(-cov_down) + std::sqrt(-cov_down)});
  expect_trades(roll(3), {{buy(1.0, 100.0), buy(1.0, 101.0), buy(1.0, 102.0)}, {buy(1.0, 103.0), buy(1.0, 104.0)}},
                {std::nullopt, 0.0});
}

TEST(RollMeasure, OnlyTheLastPrintOfABarCounts) {
  // The window of 3 after prices 10 12 11 15 12: changes 2 -1 4 -3, so it
  // holds -1 4 -3 at the end; the mid-bar window 2 -1 4 is not reported.
  const double mean = (((-0.0 + -1.0) + 4.0) + -3.0) / 3.0;
  const double cov = ((0.0 + (4.0 - mean) * (-1.0 - mean)) + (-3.0 - mean) * (4.0 - mean)) / 2.0;
  ASSERT_LT(cov, 0.0);
  const double spread = std::sqrt(-cov) + std::sqrt(-cov);
  expect_trades(roll(3), {{buy(1.0, 10.0), sell(1.0, 12.0)}, {buy(1.0, 11.0), sell(2.0, 15.0), sell(1.0, 12.0)}},
                {std::nullopt, spread});
}

}  // namespace
}  // namespace velmor::indicators
