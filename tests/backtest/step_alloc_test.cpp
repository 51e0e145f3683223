// Once a run is under way, stepping a bar takes no heap memory: buffers
// are reused and history / equity storage is taken up front by reserve().
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "alloc_counter.hpp"
#include "backtest/engine.hpp"
#include "engine_fixture.hpp"

namespace velmor::backtest::testing {
namespace step_alloc_test {

constexpr std::size_t kBars = 400;
constexpr std::size_t kWarm = 20;  // bars stepped before counting

// A rising and falling price, so rules flip and positions open and close.
std::vector<core::Candle> wave(std::size_t n) {
  std::vector<core::Candle> out;
  for (std::size_t i = 0; i < n; ++i) {
    const double c = 100.0 + 10.0 * std::sin(static_cast<double>(i) * 0.3);
    out.push_back(bar(static_cast<std::int64_t>(i) * 60, c - 0.5, c + 1.0, c - 1.0, c));
  }
  return out;
}

// Indicator references (plain and named outputs, through prev) in the rules.
StrategySpec indicator_spec(Condition entry, Condition exit) {
  auto s = base_spec();
  declare(s, "s", "Script", {2, 1.0});
  declare(s, "b", "Bands", {3, 1.0});
  s.entry = std::move(entry);
  s.exit = std::move(exit);
  s.risk.stop_loss_pct = 50.0;
  s.risk.trailing_stop_pct = 60.0;
  return s;
}

// What a run did: allocations after its first kWarm bars, trades closed,
// whether a position is still open.
struct Outcome {
  std::size_t allocations = 0;
  std::size_t trades = 0;
  bool holding = false;
};

// Steps every candle with the same feeds.
Outcome step_allocations(StrategySpec& spec, const std::vector<core::Candle>& candles, const BarFeeds& feeds) {
  auto e = make_engine(spec);
  EXPECT_TRUE(e);
  if (!e) return {};
  e->reserve(candles.size());
  std::size_t before = 0;
  for (std::size_t i = 0; i < candles.size(); ++i) {
    if (i == kWarm) before = allocations();
    EXPECT_TRUE(e->step(candles[i], feeds));
  }
  return {allocations() - before, e->account().trades.size(), e->account().in_position()};
}

TEST(StepAllocations, HoldingPositionWithIndicatorsAndFeedsAllocatesNothing) {
  const auto candles = wave(kBars);
  std::vector<core::TradePrint> prints = {{100.0, 1.0, core::Side::Buy, 0}, {101.0, 2.0, core::Side::Sell, 0}};
  core::OrderBook book{{{99.0, 1.0}}, {{101.0, 1.0}}};
  core::CrossSection cs{{{0.1, 1.0, true, false, false, false}, {-0.2, 2.0, false, true, false, false}}, 5};
  core::DerivativesTick tick{0.0001, 100.0, 100.0, 100.0, 1, 1, 1, 1, 1, 1, 1, 0};
  BarFeeds with_feeds;
  with_feeds.trades = prints;
  with_feeds.book = &book;
  with_feeds.section = &cs;
  with_feeds.derivs = &tick;
  with_feeds.reference = 50.0;
  struct Case {
    const char* name;
    BarFeeds feeds;
  };
  const Case cases[] = {{"no feeds", BarFeeds{}}, {"every feed", with_feeds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Upper band above the value: enters once; lower above upper: never exits.
    auto spec = indicator_spec(gt(ref("b.upper"), prev(ref("s"), 1)), gt(ref("b.lower"), ref("b.upper")));
    const Outcome o = step_allocations(spec, candles, c.feeds);
    EXPECT_EQ(o.allocations, 0u);
    EXPECT_EQ(o.trades, 0u);
    EXPECT_TRUE(o.holding);
  }
}

TEST(StepAllocations, TradingOnlyGrowsTheTradeList) {
  const auto candles = wave(kBars);
  // In on a rise above the indicator, out on a fall below the previous close.
  auto spec = indicator_spec(gt(close_(), prev(ref("b.mid"), 1)), lt(close_(), prev(close_(), 1)));
  const Outcome o = step_allocations(spec, candles, BarFeeds{});
  ASSERT_GT(o.trades, 5u);
  // The closed-trade list doubles as it grows; nothing else allocates.
  EXPECT_LE(o.allocations, static_cast<std::size_t>(std::bit_width(o.trades)));
}

}  // namespace
}  // namespace velmor::backtest::testing
