// A strategy whose rules read order statistics and drawdown measures
// ("RollingPercentileRank", "MaxDrawdown", "RollingQuantile") built by the
// registry trades exactly where their values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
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

// Closes that fall and recover in waves, each bar flat at its close.
std::vector<core::Candle> waves(std::size_t len) {
  std::vector<core::Candle> cs;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    const double c = std::round((100.0 + 6.0 * std::sin(x * 0.5) + 3.0 * std::sin(x * 1.3)) * 100.0) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, c, c, c, c, 1000.0});
  }
  return cs;
}

TEST(RiskRatiosStrategy, TradesWhereRankDrawdownAndQuantileSay) {
  const auto cs = waves(120);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("rank":{"type":"RollingPercentileRank","params":[8]},)"
      R"("mdd":{"type":"MaxDrawdown","params":[6]},)"
      R"("q80":{"type":"RollingQuantile","params":[10,0.8]}},)"
      R"("entry":{"all":[{"lt":["rank",30]},{"gt":["mdd",0.04]}]},)"
      R"("exit":{"gt":[{"price":"close"},"q80"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules followed by hand on the indicators' own values: rules run
  // from the largest warm-up on, fills at the signal bar's close.
  auto rank = registry::build_indicator("RollingPercentileRank", std::vector<double>{8});
  auto mdd = registry::build_indicator("MaxDrawdown", std::vector<double>{6});
  auto q80 = registry::build_indicator("RollingQuantile", std::vector<double>{10, 0.8});
  ASSERT_TRUE(rank && mdd && q80);
  const std::uint64_t warm = std::max({(*rank)->warm_up(), (*mdd)->warm_up(), (*q80)->warm_up()});
  ASSERT_EQ(warm, 10U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto r = (*rank)->update(ctx);
    const auto d = (*mdd)->update(ctx);
    const auto q = (*q80)->update(ctx);
    if (i < warm) return std::pair{false, false};
    EXPECT_TRUE(r && d && q) << i;
    if (!(r && d && q)) return std::pair{false, false};
    return std::pair{*r < 30.0 && *d > 0.04, cs[i].close > *q};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
