/*
 * Keeps the cash, fees and trade record of a run when a position closes, and gives each exit
 * reason its record text.
 */
#include "backtest/account.hpp"

#include <cmath>

namespace velmor::backtest {

std::string_view reason_text(ExitReason r) {
  switch (r) {
    case ExitReason::Signal: return "signal";
    case ExitReason::End: return "end";
    case ExitReason::StopLoss: return "stop_loss";
    case ExitReason::TrailingStop: return "trailing_stop";
    case ExitReason::TakeProfit: return "take_profit";
    case ExitReason::Liquidation: return "liquidation";
  }
  // Any value outside the named reasons reads as "signal".
  return "signal";
}

void Account::close_position(std::int64_t time, ExitReason reason, double price, double fee) {
  cash = ((price * qty) - fee) + cash;
  fees = fees + fee;
  // The trade's result is net of both fees: long 2 at 100 closed at 110 with entry fee 0.2 and
  // exit fee 0.22 gives pnl 19.58 on notional 200, so return_pct 9.79.
  const double pnl = ((price - entry_price) * qty - entry_fee) - fee;
  const double d = std::fabs(qty) * entry_price;
  const double ret = std::fabs(d) < core::EPS ? 0.0 : (pnl / d) * 100.0;
  trades.push_back(TradeRecord{entry_time, time, entry_price, price, qty, pnl, ret, reason});
  qty = 0.0;
  entry_fee = 0.0;
}

}  // namespace velmor::backtest
