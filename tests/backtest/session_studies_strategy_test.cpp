// A strategy that buys above the day's VWAP (local days at UTC-5) while the
// close holds above the middle of the run's opening range, and sells below
// the VWAP, trades exactly where the registry's own adapters say.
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

TEST(SessionStudiesStrategy, TradesWhereSessionVwapAndOpeningRangeSay) {
  // Hourly bars over six days with varied volume.
  auto cs = ranged_bars(150, {6.0, 0.35, 0.05, 0.5, 0.5, true});
  for (std::size_t i = 0; i < cs.size(); ++i) cs[i].time = 1'700'000'000'000 + static_cast<std::int64_t>(i) * 3'600'000;
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("vwap":{"type":"SessionVwap","params":[-300]},)"
      R"("orng":{"type":"OpeningRange","params":[4]}},)"
      R"("entry":{"all":[{"gt":[{"price":"close"},"vwap"]},{"gt":["orng.breakout_distance",0]}]},)"
      R"("exit":{"lt":[{"price":"close"},"vwap"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto vwap = registry::build_indicator("SessionVwap", std::vector<double>{-300});
  auto orng = registry::build_indicator("OpeningRange", std::vector<double>{4});
  ASSERT_TRUE(vwap && orng);
  const std::uint64_t warm = std::max((*vwap)->warm_up(), (*orng)->warm_up());
  ASSERT_EQ(warm, 1U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto v = (*vwap)->update(ctx);
    (*orng)->update(ctx);
    if (i < warm) return std::pair{false, false};
    const auto distance = output(**orng, "breakout_distance");
    EXPECT_TRUE(v && distance) << i;
    if (!v || !distance) return std::pair{false, false};
    const double close = cs[i].close;
    return std::pair{close > *v && *distance > 0.0, close < *v};
  });
  ASSERT_GE(want.size(), 3U) << "the series should trade more than twice";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
