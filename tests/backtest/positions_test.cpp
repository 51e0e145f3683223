/*
 * Exercises the free helpers of backtest/positions directly, each with hand-built inputs: the
 * slippage fraction per model, the caps on a position, entry sizing per kind, realised volatility
 * over a history window and the filter over trade prints. Every check compares doubles with exact
 * equality, so expected values are written as explicit arithmetic, not rounded literals.
 */
#include "backtest/positions.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmor::backtest {
namespace positions_test {

TEST(Slippage, FractionPerModel) {
  const core::Candle c{0, 100, 100, 100, 100, 200};
  const core::Candle no_volume{0, 100, 100, 100, 100, 0};
  const core::OrderBook book{{{99.0, 1.0}}, {{101.0, 1.0}}};
  // 1.5e308 + 1.7e308 would overflow a double, so the expected mid-price halves each side before
  // adding, and the case expects that same finite fraction.
  const core::OrderBook huge{{{1.5e308, 1.0}}, {{1.7e308, 1.0}}};
  struct Case {
    const char* name;
    Slippage s;
    const core::Candle* candle;
    const core::OrderBook* book;
    double q;
    double want;
  };
  // With bid 99 and ask 101, half the spread over the mid is 1 / 100 = 0.01, and with no book the
  // spread model gives 0. Volume impact with q of 200 against the candle's volume of 200 expects
  // the coefficient 0.5 itself, and 0 when the bar has no volume.
  const Case cases[] = {
      {"fixed bps", {Slippage::Kind::FixedBps, 10.0}, &c, nullptr, 0, 10.0 / 10000.0},
      {"spread", {Slippage::Kind::Spread, 0.0}, &c, &book, 0, 0.01},
      {"spread without book", {Slippage::Kind::Spread, 0.0}, &c, nullptr, 0, 0.0},
      {"spread near overflow", {Slippage::Kind::Spread, 0.0}, &c, &huge, 0,
       ((1.7e308 - 1.5e308) * 0.5) / (1.5e308 * 0.5 + 1.7e308 * 0.5)},
      {"volume impact", {Slippage::Kind::VolumeImpact, 0.5}, &c, nullptr, 200, 0.5},
      {"volume impact without volume", {Slippage::Kind::VolumeImpact, 0.5}, &no_volume, nullptr, 200, 0.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(slippage_fraction(k.s, *k.candle, k.book, k.q), k.want);
  }
}

TEST(Caps, NotionalNeverAboveTheCap) {
  Risk none;
  Risk half;
  half.max_position_pct = 50.0;
  Risk lev;
  lev.max_leverage = 2.0;
  const double inf = std::numeric_limits<double>::infinity();
  // The returned quantity is held to the notional the risk allows, over price. With defaults, 100
  // units at 100 is 10000, exactly the equity, so nothing is cut. Half of 10000 is 5000, or 50
  // units. Leverage 2 allows 20000, or 200 units. An infinite request stops at 1e10 / 100 = 1e8.
  EXPECT_EQ(apply_caps(none, 10000.0, 100.0, 100.0), 100.0);
  EXPECT_EQ(apply_caps(half, 10000.0, 100.0, 100.0), 50.0);
  EXPECT_EQ(apply_caps(lev, 10000.0, 300.0, 100.0), 200.0);
  EXPECT_EQ(apply_caps(none, 1e10, inf, 100.0), 1e8);
  // inf / inf is NaN; min ignores it and the cap wins.
  EXPECT_EQ(apply_caps(none, 1e10, std::nan(""), 100.0), 1e8);
}

TEST(Sizing, EntrySizes) {
  History empty(1, 0);
  Risk stop;
  stop.stop_loss_pct = 2.0;
  Risk zero_stop;
  zero_stop.stop_loss_pct = 0.0;
  // Fraction 1.0 of 10000 buys 100 units at 100, and 500 in cash buys 5.
  EXPECT_EQ(*entry_size({Sizing::Kind::FixedFraction, 1.0, 0}, {}, 10000.0, 100.0, empty), 100.0);
  EXPECT_EQ(*entry_size({Sizing::Kind::FixedQty, 5.0, 0}, {}, 10000.0, 100.0, empty), 5.0);
  EXPECT_EQ(*entry_size({Sizing::Kind::FixedCash, 500.0, 0}, {}, 10000.0, 100.0, empty), 5.0);
  // Risking 1% of 10000 is 100, and a 2% stop at 50 loses 1 per unit, so 100 units.
  EXPECT_EQ(*entry_size({Sizing::Kind::RiskPerTrade, 1.0, 0}, stop, 10000.0, 50.0, empty), 100.0);
  // A zero stop gives no size, while a Risk with no stop set at all, below, is an error.
  EXPECT_EQ(*entry_size({Sizing::Kind::RiskPerTrade, 1.0, 0}, zero_stop, 10000.0, 50.0, empty), std::nullopt);
  // Volatility targeting over an empty history has no volatility to use and gives no size.
  EXPECT_EQ(*entry_size({Sizing::Kind::VolTarget, 0.1, 5}, {}, 10000.0, 50.0, empty), std::nullopt);
  const auto err = entry_size({Sizing::Kind::RiskPerTrade, 1.0, 0}, {}, 10000.0, 50.0, empty);
  ASSERT_FALSE(err);
  EXPECT_EQ(err.error().display(), "invalid strategy spec: risk_per_trade sizing requires risk.stop_loss_pct");
}

TEST(Volatility, ReturnsOfTheLastBars) {
  History h(10, 0);
  for (double c : {50.0, 0.0, 100.0, 110.0, 99.0}) h.push(core::Candle{0, c, c, c, c, 1}, {});
  // A window of n closes gives n - 1 returns: one close gives none, and six asks for more than the
  // five pushed.
  EXPECT_EQ(realised_volatility(h, 1), std::nullopt);
  EXPECT_EQ(realised_volatility(h, 6), std::nullopt);  // window too short
  const double r1 = (110.0 - 100.0) / 100.0, r2 = (99.0 - 110.0) / 110.0;
  const double mean = (-0.0 + r1 + r2) / 2.0;
  // The closes 100, 110 and 99 give two returns, and the variance divides by their count, not
  // count - 1.
  EXPECT_EQ(realised_volatility(h, 3), std::sqrt((-0.0 + (r1 - mean) * (r1 - mean) + (r2 - mean) * (r2 - mean)) / 2.0));
  // A zero close is skipped as a base: 0 -> 100 gives no return.
  const double r0 = (0.0 - 50.0) / 50.0;
  // So the five closes yield three returns, and both mean and variance divide by 3.
  const double m4 = (((-0.0 + r0) + r1) + r2) / 3.0;
  const double v4 = (((-0.0 + (r0 - m4) * (r0 - m4)) + (r1 - m4) * (r1 - m4)) + (r2 - m4) * (r2 - m4)) / 3.0;
  EXPECT_EQ(realised_volatility(h, 5), std::sqrt(v4));
  History still(10, 0);
  for (int i = 0; i < 4; ++i) still.push(core::Candle{0, 7, 7, 7, 7, 1}, {});
  EXPECT_EQ(realised_volatility(still, 4), std::nullopt);  // zero variance
}

TEST(FeedFilter, DropsInvalidPrintsKeepingOrder) {
  const std::vector<core::TradePrint> in = {{1.0, 1.0, core::Side::Buy, 0},
                                            {2.0, -1.0, core::Side::Buy, 0},
                                            {0.0, 1.0, core::Side::Sell, 0},
                                            {3.0, -0.0, core::Side::Sell, 0}};
  std::vector<core::TradePrint> out = {{9.0, 9.0, core::Side::Buy, 0}};
  // out is replaced, not appended to, so its earlier print is gone. The print with -1.0 is
  // dropped, and so is the one priced 0. The fourth print, with -0.0, is not below zero and stays.
  collect_valid_trades(in, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].price, 1.0);
  EXPECT_EQ(out[1].price, 3.0);
}

}  // namespace
}  // namespace velmor::backtest
