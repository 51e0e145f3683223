// Strategies whose rules read feed-fed indicators trade exactly where the
// indicator values say; a bar whose feed record is invalid leaves the types
// as a bar without the record would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace {

using testing::candles_json;
using testing::output;
using testing::swinging;
using testing::text_of;
using testing::trades_in;
using testing::TradeTimes;

std::string tick_json(const core::DerivativesTick& t) {
  std::string s = "{";
  const std::pair<const char*, double> fields[] = {
      {"funding_rate", t.funding_rate},         {"mark_price", t.mark_price},
      {"index_price", t.index_price},           {"futures_price", t.futures_price},
      {"open_interest", t.open_interest},       {"long_size", t.long_size},
      {"short_size", t.short_size},             {"taker_buy_volume", t.taker_buy_volume},
      {"taker_sell_volume", t.taker_sell_volume}, {"long_liquidation", t.long_liquidation},
      {"short_liquidation", t.short_liquidation},
  };
  for (const auto& [k, v] : fields) {
    if (s.size() > 1) s += ',';
    s += '"';
    s += k;
    s += "\":";
    s += text_of(v);
  }
  return s + "}";
}

TEST(FeedFeatureStrategies, DerivativesFundingAndLiquidations) {
  const auto cs = swinging(70);
  std::vector<core::DerivativesTick> ticks;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    core::DerivativesTick t;
    t.funding_rate = std::round(std::sin(x * 0.6) * 1e4) / 1e8;
    t.mark_price = cs[i].close;
    t.index_price = cs[i].close;
    t.futures_price = cs[i].close;
    t.open_interest = 1000.0 + x;
    t.long_size = t.short_size = t.taker_buy_volume = t.taker_sell_volume = 1.0;
    t.long_liquidation = static_cast<double>(i % 5);
    t.short_liquidation = static_cast<double>(i % 3);
    ticks.push_back(t);
  }
  // Two snapshots the engine refuses: a zero mark price, a negative size.
  const std::size_t bad[] = {12, 31};
  ticks[bad[0]].mark_price = 0.0;
  ticks[bad[1]].long_size = -1.0;

  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"fz":{"type":"FundingRateZScore","params":[4]},"liq":{"type":"LiquidationFeatures","params":[]}},)"
      R"("entry":{"gt":["fz",0.3]},"exit":{"lt":["liq.imbalance",0]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  std::string derivs = "[";
  for (const auto& t : ticks) {
    if (derivs.size() > 1) derivs += ',';
    derivs += tick_json(t);
  }
  derivs += "]";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"derivs":)" + derivs + "}");
  ASSERT_TRUE(out) << out.error().display();

  // By hand, with the refused snapshots as bars without one.
  auto fz = registry::build_indicator("FundingRateZScore", std::vector<double>{4});
  auto liq = registry::build_indicator("LiquidationFeatures", std::vector<double>{});
  ASSERT_TRUE(fz && liq);
  const std::uint64_t warm = std::max((*fz)->warm_up(), (*liq)->warm_up());
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const bool refused = std::find(std::begin(bad), std::end(bad), i) != std::end(bad);
    const std::optional<core::DerivativesTick> t = refused ? std::nullopt : std::optional(ticks[i]);
    const core::BarContext ctx{std::nullopt, t, cs[i], {}, nullptr, nullptr};
    const auto z = (*fz)->update(ctx);
    const bool has_liq = (*liq)->update(ctx).has_value();
    EXPECT_EQ(z.has_value() && !refused, z.has_value()) << i;
    if (i < warm) continue;
    const auto imbalance = has_liq ? output(**liq, "imbalance") : std::nullopt;
    if (holding) {
      if (imbalance && *imbalance < 0.0) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (z && *z > 0.3) {
      holding = true;
      opened = cs[i].time;
    }
  }
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
