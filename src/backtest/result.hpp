#pragma once
// What one run hands back: the summary figures, the trades and the equity curve.
#include <cstdint>
#include <string>
#include <vector>

#include "backtest/account.hpp"

namespace velmor::backtest {

struct EquityPoint {
  std::int64_t time = 0;
  double equity = 0.0;
};

struct Metrics {
  double pnl = 0.0;
  double return_pct = 0.0;
  double sharpe = 0.0;
  double sortino = 0.0;
  double calmar = 0.0;
  double max_drawdown = 0.0;
  double win_rate = 0.0;
  double profit_factor = 0.0;
  std::uint64_t num_trades = 0;
};

struct RunResult {
  std::uint32_t schema_version = 1;
  std::string symbol;
  std::string timeframe;
  Metrics metrics;
  std::vector<TradeRecord> trades;
  std::vector<EquityPoint> equity;
  double fees_paid = 0.0;
  double initial_capital = 0.0;
};

}  // namespace velmor::backtest
