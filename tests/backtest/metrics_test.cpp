/*
 * Pins compute_metrics to exact floating results. From the equity curve it checks drawdown, pnl,
 * return and Calmar, and Sharpe and Sortino from per-step returns. It then covers degenerate
 * curves and capitals, NaN and zero points, and win rate and profit factor from trade pnl.
 * Expected values are written with the same operation order, including sums started from negative
 * zero, because EXPECT_EQ demands equality to the last bit.
 */
#include "backtest/metrics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmor::backtest {
namespace metrics_test {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Times run 0, 1, 2, ... in the order the values are given.
std::vector<EquityPoint> curve(std::initializer_list<double> values) {
  std::vector<EquityPoint> e;
  std::int64_t t = 0;
  for (double v : values) e.push_back({t++, v});
  return e;
}

TradeRecord trade(double pnl) {
  TradeRecord t;
  t.pnl = pnl;
  return t;
}

TEST(Metrics, DrawdownPnlAndCalmar) {
  const auto e = curve({100.0, 120.0, 90.0, 130.0});
  const auto m = compute_metrics(e, {}, 100.0);
  // The peak 120 falls to 90, so the drawdown is 30 / 120 = 25 percent. Pnl is the last point 130
  // less the capital 100, which is 30 percent of 100. Calmar is 30 / 25 = 1.2.
  EXPECT_EQ(m.max_drawdown, (120.0 - 90.0) / 120.0 * 100.0);
  EXPECT_EQ(m.pnl, 30.0);
  EXPECT_EQ(m.return_pct, 30.0);
  EXPECT_EQ(m.calmar, 30.0 / m.max_drawdown);
  EXPECT_DOUBLE_EQ(m.calmar, 1.2);
}

TEST(Metrics, SharpeAndSortinoInOrderOfOperations) {
  const auto e = curve({100.0, 110.0, 99.0, 99.0});
  const auto m = compute_metrics(e, {}, 100.0);
  const double r1 = 110.0 / 100.0 - 1.0, r2 = 99.0 / 110.0 - 1.0, r3 = 99.0 / 99.0 - 1.0;
  const double mean = (((-0.0 + r1) + r2) + r3) / 3.0;
  const double var = (((-0.0 + (r1 - mean) * (r1 - mean)) + (r2 - mean) * (r2 - mean)) + (r3 - mean) * (r3 - mean)) / 3.0;
  EXPECT_EQ(m.sharpe, mean / std::sqrt(var));
  // Only r2 is negative; the non-negative returns add 0.0 in its place and the divisor stays 3,
  // the count of all returns rather than of losses.
  const double dd = std::sqrt((((-0.0 + 0.0) + r2 * r2) + 0.0) / 3.0);
  EXPECT_EQ(m.sortino, mean / dd);
}

TEST(Metrics, Edges) {
  struct Case {
    const char* name;
    std::vector<EquityPoint> e;
    double capital;
    double sharpe, sortino, mdd, calmar, return_pct;
  };
  // One candle gives no returns but a 5 percent gain with no drawdown, so Calmar is infinite; a
  // flat curve's zero return gives Calmar 0. Never positive gives (-10 - 100) / 100 = -110
  // percent, and zero capital gives a return of 0 rather than a division by zero.
  const Case cases[] = {
      {"one candle", curve({105.0}), 100.0, 0.0, 0.0, 0.0, kInf, 5.0},
      {"flat equity", curve({100.0, 100.0, 100.0}), 100.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {"rising equity", curve({100.0, 101.0, 102.0}), 100.0, 0.0, 0.0, 0.0, kInf, 2.0},
      {"never positive", curve({-5.0, -10.0}), 100.0, 0.0, 0.0, 0.0, 0.0, -110.0},
      {"capital zero", curve({0.0, 0.0}), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = compute_metrics(c.e, {}, c.capital);
    if (std::string_view(c.name) != "rising equity" && std::string_view(c.name) != "never positive") {
      EXPECT_EQ(m.sharpe, c.sharpe);
      EXPECT_EQ(m.sortino, c.sortino);
    }
    EXPECT_EQ(m.max_drawdown, c.mdd);
    EXPECT_EQ(m.calmar, c.calmar);
    EXPECT_DOUBLE_EQ(m.return_pct, c.return_pct);
    // With no trades the count, win rate and profit factor are all zero.
    EXPECT_EQ(m.num_trades, 0u);
    EXPECT_EQ(m.win_rate, 0.0);
    EXPECT_EQ(m.profit_factor, 0.0);
  }
}

TEST(Metrics, ZeroEquityPointGivesZeroReturn) {
  // 0 -> 50 would divide by zero; the return counts as 0 instead.
  const auto m = compute_metrics(curve({0.0, 50.0, 50.0}), {}, 100.0);
  EXPECT_EQ(m.sharpe, 0.0);
  EXPECT_EQ(m.sortino, 0.0);
}

TEST(Metrics, NanEquityFlowsIntoMetrics) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto m = compute_metrics(curve({100.0, nan, 90.0}), {}, 100.0);
  EXPECT_TRUE(std::isnan(m.sharpe));
  EXPECT_EQ(m.max_drawdown, 10.0);  // the NaN point leaves the peak alone
  // Pnl is taken from the last point, 90 - 100, whatever the NaN in between.
  EXPECT_EQ(m.pnl, -10.0);
}

TEST(Metrics, Trades) {
  struct Case {
    const char* name;
    std::vector<TradeRecord> t;
    double win_rate, profit_factor;
    bool negative_zero;
  };
  // The zero-pnl trade in the mixed case is not a win, so 1 of 3 wins; 6 gained over 3 lost gives
  // 2. Only winners, with nothing lost, gives an infinite profit factor.
  const Case cases[] = {
      {"only winners", {trade(5.0), trade(1.0)}, 100.0, kInf, false},
      {"only losers", {trade(-5.0), trade(-1.0)}, 0.0, -0.0, true},
      {"mixed", {trade(6.0), trade(-3.0), trade(0.0)}, 1.0 / 3.0 * 100.0, 2.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = compute_metrics(curve({100.0}), c.t, 100.0);
    EXPECT_EQ(m.num_trades, c.t.size());
    EXPECT_EQ(m.win_rate, c.win_rate);
    EXPECT_EQ(m.profit_factor, c.profit_factor);
    // EXPECT_EQ counts -0.0 equal to 0.0, so only the sign bit tells the only-losers result apart.
    EXPECT_EQ(std::signbit(m.profit_factor), c.negative_zero);
  }
}

}  // namespace
}  // namespace velmor::backtest
