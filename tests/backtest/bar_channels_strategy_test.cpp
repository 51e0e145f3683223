// A strategy whose rules read "stoch.k", "stoch.d", a pivot level and an
// Aroon line trades exactly where those indicators' values say.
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

// Enter when %K is below %D and Aroon down leads up; leave when the close
// is above the bar's classic pivot.
TEST(BarChannelsStrategy, TradesOnStochasticAroonAndPivot) {
  const auto cs = ranged_bars(120, {7.0, 0.4, 0.1, 0.5, 0.75});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("stoch":{"type":"Stochastic","params":[5,3]},"aroon":{"type":"Aroon","params":[6]},)"
      R"("piv":{"type":"ClassicPivots","params":[]}},)"
      R"("entry":{"all":[{"lt":["stoch.k","stoch.d"]},{"gt":["aroon.down","aroon.up"]}]},)"
      R"("exit":{"gt":[{"price":"close"},"piv.pp"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto stoch = registry::build_indicator("Stochastic", std::vector<double>{5, 3});
  auto aroon = registry::build_indicator("Aroon", std::vector<double>{6});
  auto piv = registry::build_indicator("ClassicPivots", std::vector<double>{});
  ASSERT_TRUE(stoch && aroon && piv);
  // The reference signals start at the largest warm-up of the three indicators, which must be 7
  // bars for these parameters.
  const std::uint64_t warm = std::max({(*stoch)->warm_up(), (*aroon)->warm_up(), (*piv)->warm_up()});
  ASSERT_EQ(warm, 7U);
  // The same indicators are fed the same bars one by one, giving per-bar (entry, exit) signals
  // that the engine's trades must match.
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    (*stoch)->update(ctx);
    (*aroon)->update(ctx);
    (*piv)->update(ctx);
    // Bars before the warm-up give no signal, while the indicators are still updated on them.
    if (i < warm) return std::pair{false, false};
    const auto k = output(**stoch, "k");
    const auto d = output(**stoch, "d");
    const auto up = output(**aroon, "up");
    const auto down = output(**aroon, "down");
    const auto pp = output(**piv, "pp");
    // Every output must exist after the warm-up; a missing one fails the test and counts as no
    // signal.
    EXPECT_TRUE(k && d && up && down && pp) << i;
    if (!(k && d && up && down && pp)) return std::pair{false, false};
    // Entry needs %K below %D and Aroon down above up; exit needs the close above the classic
    // pivot, as the spec's rules say.
    return std::pair{*k < *d && *down > *up, cs[i].close > *pp};
  });
  // At least two trades in the reference series ensure the comparison exercises more than one
  // trade.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
