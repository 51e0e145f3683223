#include "indicators/feed/trade_flow.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/trades_fixture.hpp"

namespace velmor::indicators {
namespace trade_flow_test {

using namespace testing;

Built imbalance(std::uint64_t n) { return {"TradeImbalance", {U(n)}}; }
Built autocorr(std::uint64_t n) { return {"TradeSignAutocorrelation", {U(n)}}; }
Built pin(std::uint64_t n) { return {"Pin", {U(n)}}; }

TEST(TradeFlow, SignedVolumeAndDelta) {
  const Built sv{"SignedVolume", {}};
  const Built cvd{"CumulativeVolumeDelta", {}};
  const std::vector<Prints> bars{{sell(2.0)}, {}, {buy(5.0), sell(1.5), buy(0.25)}, {buy(3.0), sell(4.0)}};
  expect_trades(sv, bars, {-2.0, std::nullopt, 0.25, -4.0});
  expect_trades(cvd, bars, {0.0 - 2.0, std::nullopt, ((-2.0 + 5.0) - 1.5) + 0.25, ((((-2.0 + 5.0) - 1.5) + 0.25) + 3.0) - 4.0});
}

TEST(TradeFlow, ConstructorChecks) {
  for (const auto& b : {imbalance(0), pin(0)}) expect_refused({b, core::IndicatorError::period_zero()});
  for (const auto& b : {imbalance(kMax + 1), pin(kMax + 1), autocorr(kMax + 1)})
    expect_refused({b, core::IndicatorError::max_period()});
  const auto short_window = core::IndicatorError::invalid_period("trade-sign autocorrelation needs period >= 2");
  expect_refused({autocorr(0), short_window});
  expect_refused({autocorr(1), short_window});
  auto a = make(autocorr(2));
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)->warm_up(), 2u);
}

TEST(TradeFlow, WindowsCountPrints) {
  // Five buys in one bar: the first three fill the window of three.
  expect_trades(imbalance(3), {{buy(1.0), buy(1.0), buy(1.0), buy(1.0), buy(1.0)}}, {1.0});
  expect_trades(imbalance(2), {{buy(1.0)}, {}, {sell(3.0)}, {sell(1.0), buy(0.0)}},
                {std::nullopt, std::nullopt, ((0.0 + 1.0) - (0.0 + 3.0)) / ((0.0 + 3.0) + (0.0 + 1.0)), -1.0});
  // Zero sizes only: 0.
  expect_trades(imbalance(1), {{buy(0.0)}}, {0.0});
  expect_trades(autocorr(2), {{buy(1.0), sell(1.0), buy(1.0)}, {sell(1.0)}}, {-1.0, -1.0});
  expect_trades(autocorr(2), {{buy(1.0), buy(1.0)}, {buy(2.0)}}, {1.0, 1.0});
  // Window 4: b b s b gives +1 -1 -1; then s b s s gives -1 -1 +1.
  expect_trades(autocorr(4), {{buy(1.0), buy(1.0), sell(1.0)}, {buy(1.0)}, {sell(1.0), sell(1.0)}},
                {std::nullopt, (1.0 - 1.0 - 1.0) / 3.0, (-1.0 + -1.0 + 1.0) / 3.0});
  expect_trades(pin(4), {{buy(1.0), buy(1.0)}, {sell(1.0), buy(1.0)}, {}, {sell(1.0)}},
                {std::nullopt, std::fabs((3.0 - 4.0) + 3.0) / 4.0, std::nullopt, 0.0});
}

// The buy sum overflows and is taken again while it is not finite; the sell
// sum keeps the residue of its running form (0.1 + 0.2 less 0.1 less 0.2),
// and the buys end at 0 (1e308 + 1 + 1, plus 1, less 1e308).
TEST(TradeFlow, AnOverflowRecountsOnlyItsOwnSum) {
  const double sells = ((0.0 + 0.1) + 0.2 - 0.1) - 0.2;
  ASSERT_GT(sells, 0.0);
  const double buys = (((0.0 + 1e308) + 1.0) + 1.0 + 1.0) - 1e308;
  const auto got = run_trades(imbalance(3), {{sell(0.1)}, {sell(0.2)}, {buy(1e308)}, {buy(1e308)}, {buy(1.0)},
                                             {buy(1.0)}, {buy(1.0)}});
  ASSERT_EQ(got.size(), 7U);
  EXPECT_EQ(got[5], 1.0);
  EXPECT_EQ(got[6], (buys - sells) / (sells + buys));
}

}  // namespace
}  // namespace velmor::indicators
