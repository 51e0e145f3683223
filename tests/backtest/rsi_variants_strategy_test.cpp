// A strategy whose rules read "Rsx", "Rmi" and "DynamicMomentumIndex"
// trades exactly where their values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace {

using testing::candles_json;
using testing::follow;
using testing::swinging;
using testing::trades_in;

// Runs one spec through run_request and replays the same entry and exit rules by hand on freshly
// built registry indicators. A difference in indicator values, warm-up or fill timing shows up as
// a trade-list mismatch.
TEST(RsiVariantsStrategy, TradesWhereTheOscillatorsSay) {
  const auto cs = swinging(120);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("rsx":{"type":"Rsx","params":[5]},"rmi":{"type":"Rmi","params":[4,2]},)"
      R"("dmi":{"type":"DynamicMomentumIndex","params":[14]}},)"
      R"("entry":{"all":[{"lt":["rsx",40]},{"lt":["rmi",50]}]},)"
      R"("exit":{"any":[{"gt":["rsx",60]},{"gt":["dmi",70]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules followed by hand on the registry's own adapters: rules
  // from the largest warm-up on, fills at the signal bar's close.
  std::vector<std::unique_ptr<core::IndicatorAdapter>> ind;
  // Built in the spec's declaration order, so v[0], v[1] and v[2] below are Rsx, Rmi and
  // DynamicMomentumIndex.
  for (const auto& [type, params] : std::vector<std::pair<std::string, std::vector<double>>>{
           {"Rsx", {5}}, {"Rmi", {4, 2}}, {"DynamicMomentumIndex", {14}}}) {
    auto a = registry::build_indicator(type, params);
    ASSERT_TRUE(a) << type;
    ind.push_back(std::move(*a));
  }
  std::uint64_t warm = 0;
  for (const auto& a : ind) warm = std::max(warm, a->warm_up());
  // This pins the largest of the three warm-ups. Changing any indicator's warm-up fails here
  // before the trade comparison runs.
  ASSERT_EQ(warm, 31U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    std::vector<double> v;
    // Every adapter is updated on every bar, warm-up bars included, so its internal state follows
    // the same candle sequence the engine feeds it.
    for (auto& a : ind) {
      const auto x = a->update(ctx);
      // A missing value becomes NaN, and every < or > comparison on NaN is false, so an absent
      // reading can neither enter nor exit.
      v.push_back(x.value_or(std::nan("")));
    }
    // The pair holds the entry rule's result, then the exit rule's. No rule fires before the
    // warm-up.
    if (i < warm) return std::pair{false, false};
    return std::pair{v[0] < 40.0 && v[1] < 50.0, v[0] > 60.0 || v[2] > 70.0};
  });
  // Several trades are required so that agreeing on an empty or trivial trade list cannot pass.
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
