/*
 * Checks that close_position books one trade with the expected pnl, return and cash change, resets
 * the position and adds the exit fee, and that each exit reason has its text.
 */
#include "backtest/account.hpp"

#include <gtest/gtest.h>

namespace velmor::backtest {
namespace account_test {

struct CloseCase {
  const char* name;
  double qty, entry_price, entry_fee, exit_price, exit_fee;
  double pnl, return_pct, cash_change;
};

TEST(Account, ClosePositionBooksTrade) {
  // Worked rows: the short buys back 10 at 90, so cash changes by -900 and pnl is (90-100)*-10 =
  // 100, which is 10% of the 1000 notional. The long receives 2*55 - 2 = 108; its pnl is 10 minus
  // fees of 3 = 7, which is 7% of 100. In the tiny row, 1000 + 2e-20 rounds back to 1000.
  const CloseCase cases[] = {
      {"short without fees", -10.0, 100.0, 0.0, 90.0, 0.0, 100.0, 10.0, -900.0},
      {"long with both fees", 2.0, 50.0, 1.0, 55.0, 2.0, 7.0, 7.0, 108.0},
      {"tiny size has no return", 1e-20, 1.0, 0.0, 2.0, 0.0, 1e-20, 0.0, 0.0},  // cash change rounds away
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Account a;
    a.cash = 1000.0;
    a.qty = c.qty;
    a.entry_price = c.entry_price;
    a.entry_fee = c.entry_fee;
    a.entry_time = 7;
    // fees starts at the entry fee, so after the close it must equal the entry fee plus the exit
    // fee.
    a.fees = c.entry_fee;
    a.close_position(9, ExitReason::TakeProfit, c.exit_price, c.exit_fee);
    ASSERT_EQ(a.trades.size(), 1u);
    const auto& t = a.trades[0];
    EXPECT_EQ(t.entry_time, 7);
    EXPECT_EQ(t.exit_time, 9);
    EXPECT_EQ(t.qty, c.qty);
    EXPECT_EQ(t.entry_price, c.entry_price);
    EXPECT_EQ(t.exit_price, c.exit_price);
    EXPECT_DOUBLE_EQ(t.pnl, c.pnl);
    EXPECT_DOUBLE_EQ(t.return_pct, c.return_pct);
    EXPECT_EQ(t.reason, ExitReason::TakeProfit);
    EXPECT_DOUBLE_EQ(a.cash - 1000.0, c.cash_change);
    EXPECT_EQ(a.fees, c.entry_fee + c.exit_fee);
    EXPECT_EQ(a.qty, 0.0);
    EXPECT_EQ(a.entry_fee, 0.0);
    EXPECT_EQ(a.entry_price, c.entry_price);  // kept until the next entry
    EXPECT_FALSE(a.in_position());
  }
}

TEST(Account, ReasonTexts) {
  EXPECT_EQ(reason_text(ExitReason::Signal), "signal");
  EXPECT_EQ(reason_text(ExitReason::End), "end");
  EXPECT_EQ(reason_text(ExitReason::StopLoss), "stop_loss");
  EXPECT_EQ(reason_text(ExitReason::TrailingStop), "trailing_stop");
  EXPECT_EQ(reason_text(ExitReason::TakeProfit), "take_profit");
  EXPECT_EQ(reason_text(ExitReason::Liquidation), "liquidation");
}

}  // namespace
}  // namespace velmor::backtest
