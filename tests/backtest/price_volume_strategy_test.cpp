// A strategy that reads the true range, the average price and on-balance
// volume trades exactly where their values, read from the registry's own
// adapters, say.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace {

using namespace testing;

TEST(PriceVolumeStrategy, TradesWhereTrueRangeAvgPriceAndObvSay) {
  const auto cs = ranged_bars(160, {6.0, 0.22, 0.04, 0.5, 0.5, true});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("tr":{"type":"TrueRange","params":[]},)"
      R"("ap":{"type":"AvgPrice","params":[]},)"
      R"("obv":{"type":"Obv","params":[]}},)"
      R"("entry":{"all":[{"gt":[{"price":"close"},"ap"]},{"lt":["tr",2.5]},{"gt":["obv",0]}]},)"
      R"("exit":{"any":[{"lt":[{"price":"close"},"ap"]},{"gt":["tr",3]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  // The engine's run on the spec above; the expected trades below are worked out separately from
  // fresh indicator instances.
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto tr = registry::build_indicator("TrueRange", std::vector<double>{});
  auto ap = registry::build_indicator("AvgPrice", std::vector<double>{});
  auto obv = registry::build_indicator("Obv", std::vector<double>{});
  ASSERT_TRUE(tr && ap && obv);
  // This warm-up of 1 is the value handed to follow.
  ASSERT_EQ((*tr)->warm_up(), 1U);
  const auto want = follow(cs, 1, [&](std::size_t i) {
    // Only the candle is filled in; the other context members are left empty or null, so the three
    // indicators are fed the bar alone.
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto r = (*tr)->update(ctx);
    const auto a = (*ap)->update(ctx);
    const auto o = (*obv)->update(ctx);
    EXPECT_TRUE(r && a && o) << i;
    // A bar on which any indicator has no value neither enters nor exits.
    if (!r || !a || !o) return std::pair{false, false};
    const double close = cs[i].close;
    // Restates the spec's entry all-of and exit any-of rules in the same terms.
    return std::pair{close > *a && *r < 2.5 && *o > 0.0, close < *a || *r > 3.0};
  });
  // At least three trades, so the comparison covers more than one entry and exit.
  ASSERT_GE(want.size(), 3U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
