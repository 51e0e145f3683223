// A strategy whose rules read a value area, quartile bands and volume-
// weighted support and resistance trades exactly where their values say.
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

// Enter when the close is below the quartile bands' middle yet above the
// value area's low; leave when it rises above the volume-weighted
// resistance.
TEST(ProfileChannelsStrategy, TradesOnValueAreaQuartilesAndSupportResistance) {
  const auto cs = ranged_bars(150, {6.0, 0.35, 0.05, 0.25, 0.5, true});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("va":{"type":"ValueArea","params":[10,12,0.7]},"qb":{"type":"QuartileBands","params":[8]},)"
      R"("sr":{"type":"VolumeWeightedSr","params":[6]}},)"
      R"("entry":{"all":[{"lt":[{"price":"close"},"qb.middle"]},{"gt":[{"price":"close"},"va.val"]}]},)"
      R"("exit":{"gt":[{"price":"close"},"sr.resistance"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto va = registry::build_indicator("ValueArea", std::vector<double>{10, 12, 0.7});
  auto qb = registry::build_indicator("QuartileBands", std::vector<double>{8});
  auto sr = registry::build_indicator("VolumeWeightedSr", std::vector<double>{6});
  ASSERT_TRUE(va && qb && sr);
  const std::uint64_t warm = std::max({(*va)->warm_up(), (*qb)->warm_up(), (*sr)->warm_up()});
  ASSERT_EQ(warm, 10U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    (*va)->update(ctx);
    (*qb)->update(ctx);
    (*sr)->update(ctx);
    if (i < warm) return std::pair{false, false};
    const auto val = output(**va, "val");
    const auto middle = output(**qb, "middle");
    const auto resistance = output(**sr, "resistance");
    EXPECT_TRUE(val && middle && resistance) << i;
    if (!(val && middle && resistance)) return std::pair{false, false};
    const double close = cs[i].close;
    return std::pair{close < *middle && close > *val, close > *resistance};
  });
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
