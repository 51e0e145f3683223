// A strategy whose rules read the vortex lines, WaveTrend's two lines and a
// Heikin-Ashi candle trades exactly where those indicators' values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Enter when the vortex plus line leads and wt1 is above wt2; leave when the
// Heikin-Ashi candle turns down (close below open).
TEST(MultiOutputStudiesStrategy, TradesOnVortexWaveTrendAndHeikinAshi) {
  // The run and the rules followed by hand below both read these same 140 bars.
  const auto cs = ranged_bars(140, {6.0, 0.35, 0.1, 0.25, 0.5});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("vx":{"type":"Vortex","params":[5]},"wt":{"type":"WaveTrend","params":[3,4,2]},)"
      R"("ha":{"type":"HeikinAshi","params":[]}},)"
      R"("entry":{"all":[{"gt":["vx.plus","vx.minus"]},{"gt":["wt.wt1","wt.wt2"]}]},)"
      R"("exit":{"lt":["ha.close","ha.open"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  // Candles go alongside the spec in one request; a refusal prints its displayed error.
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // Built apart from the run, so these copies can be fed bar by bar and their values read
  // directly.
  auto vx = registry::build_indicator("Vortex", std::vector<double>{5});
  auto wt = registry::build_indicator("WaveTrend", std::vector<double>{3, 4, 2});
  auto ha = registry::build_indicator("HeikinAshi", std::vector<double>{});
  ASSERT_TRUE(vx && wt && ha);
  // Rules hold only from the largest warm-up on; asserting 9 keeps the case from shifting
  // silently.
  const std::uint64_t warm = std::max({(*vx)->warm_up(), (*wt)->warm_up(), (*ha)->warm_up()});
  ASSERT_EQ(warm, 9U);
  // For bar i the lambda answers whether the entry rule and the exit rule hold, as a pair.
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    (*vx)->update(ctx);
    (*wt)->update(ctx);
    (*ha)->update(ctx);
    // The updates come before this check, so every indicator sees every bar, as in the run.
    if (i < warm) return std::pair{false, false};
    const auto plus = output(**vx, "plus");
    const auto minus = output(**vx, "minus");
    const auto wt1 = output(**wt, "wt1");
    const auto wt2 = output(**wt, "wt2");
    const auto ha_open = output(**ha, "open");
    const auto ha_close = output(**ha, "close");
    // From the warm-up on every named output must be present; a missing one fails the test and
    // counts as no signal.
    EXPECT_TRUE(plus && minus && wt1 && wt2 && ha_open && ha_close) << i;
    if (!(plus && minus && wt1 && wt2 && ha_open && ha_close)) return std::pair{false, false};
    // Entry needs both comparisons, as the spec's "all" does; exit is the Heikin-Ashi close under
    // its open.
    return std::pair{*plus > *minus && *wt1 > *wt2, *ha_close < *ha_open};
  });
  // At least two trades, so agreement cannot come from two empty or near-empty lists.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
