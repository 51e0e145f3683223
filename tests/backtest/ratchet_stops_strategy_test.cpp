// A strategy whose rules read "kase.direction" and "ttm" trades exactly
// where those indicators' values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

// Enter long when KaseDevStop is on the long side and the close is above
// the midpoint average; leave when either turns.
TEST(RatchetStopsStrategy, TradesOnKaseDevStopAndTtmTrend) {
  const auto cs = ranged_bars(160, {8.0, 0.25, 0.05, 0.5, 0.75});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("kase":{"type":"KaseDevStop","params":[5,1.0]},"ttm":{"type":"TtmTrend","params":[6]}},)"
      R"("entry":{"all":[{"gt":["kase.direction",0]},{"gt":["ttm",0]}]},)"
      R"("exit":{"any":[{"lt":["kase.direction",0]},{"lt":["ttm",0]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto kase = registry::build_indicator("KaseDevStop", std::vector<double>{5, 1.0});
  auto ttm = registry::build_indicator("TtmTrend", std::vector<double>{6});
  ASSERT_TRUE(kase && ttm);
  const std::uint64_t warm = std::max((*kase)->warm_up(), (*ttm)->warm_up());
  ASSERT_EQ(warm, 6U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto t = (*ttm)->update(ctx);
    (*kase)->update(ctx);
    const auto dir = output(**kase, "direction");
    if (i >= warm) {
      EXPECT_TRUE(t && dir) << i;
    }
    const bool up = t && dir && *dir > 0.0 && *t > 0.0;
    const bool down = t && dir && (*dir < 0.0 || *t < 0.0);
    return std::pair{up, down};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
