#pragma once
// Summary figures of a finished run.
#include <span>

#include "backtest/result.hpp"

namespace velmor::backtest {

// Metrics of an equity curve (at least one point) and the closed trades.
Metrics compute_metrics(std::span<const EquityPoint> equity, std::span<const TradeRecord> trades,
                        double initial_capital);

}  // namespace velmor::backtest
