#pragma once
// The money and the position of one run, and the record of each closed trade.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/numeric.hpp"

namespace velmor::backtest {

enum class ExitReason : std::uint8_t { Signal, End, StopLoss, TrailingStop, TakeProfit, Liquidation };

// The text written into a trade record's "reason".
std::string_view reason_text(ExitReason r);

struct TradeRecord {
  std::int64_t entry_time = 0;
  std::int64_t exit_time = 0;
  double entry_price = 0.0;
  double exit_price = 0.0;
  double qty = 0.0;  // signed: negative for a short
  double pnl = 0.0;
  double return_pct = 0.0;
  ExitReason reason = ExitReason::Signal;
};

struct Account {
  double cash = 0.0;
  double qty = 0.0;
  double entry_price = 0.0;
  std::int64_t entry_time = 0;
  double entry_fee = 0.0;
  double fees = 0.0;  // every fee and funding charge of the run
  std::vector<TradeRecord> trades;

  bool in_position() const { return std::fabs(qty) > core::EPS; }

  // Books the closing of the whole position at a final price (slippage
  // already applied) and records the trade.
  void close_position(std::int64_t time, ExitReason reason, double price, double fee);
};

}  // namespace velmor::backtest
