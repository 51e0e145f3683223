/*
 * Checks that write_result produces the run's JSON with keys in a fixed order and schema_version
 * first. Quotes, backslashes and control characters in strings are escaped, non-finite metrics are
 * written as null, and doubles keep a visible fraction or exponent.
 */
#include "backtest/result_writer.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace velmor::backtest {
namespace result_writer_test {

TEST(ResultWriter, DeclaredOrderEscapesAndNulls) {
  RunResult r;
  r.symbol = "A\"B\\\x01";
  r.timeframe = "1h\n";
  r.metrics.calmar = std::numeric_limits<double>::infinity();
  r.metrics.sharpe = std::nan("");
  r.metrics.profit_factor = -0.0;
  r.metrics.num_trades = 1;
  r.trades.push_back(TradeRecord{1, 2, 3.0, 4.0, -1.0, -1.0, -33.5, ExitReason::TrailingStop});
  r.equity.push_back(EquityPoint{-5, 1e16});
  r.fees_paid = 0.00001;
  r.initial_capital = 10000.0;
  EXPECT_EQ(write_result(r),
            R"({"schema_version":1,"symbol":"A\"B\\\u0001","timeframe":"1h\n","metrics":{"pnl":0.0,)"
            R"("return_pct":0.0,"sharpe":null,"sortino":0.0,"calmar":null,"max_drawdown":0.0,"win_rate":0.0,)"
            R"("profit_factor":-0.0,"num_trades":1},"trades":[{"entry_time":1,"exit_time":2,"entry_price":3.0,)"
            R"("exit_price":4.0,"qty":-1.0,"pnl":-1.0,"return_pct":-33.5,"reason":"trailing_stop"}],)"
            R"("equity":[{"time":-5,"equity":1e+16}],"fees_paid":0.00001,"initial_capital":10000.0})");
}

}  // namespace
}  // namespace velmor::backtest
