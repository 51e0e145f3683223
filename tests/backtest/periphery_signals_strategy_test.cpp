// A strategy whose rules read the naked point of control, the DeMark wave
// count and the propulsion bar study trades exactly where their values say.
#include <gtest/gtest.h>

#include <algorithm>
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

// Enter when the close is above the nearest naked level during an odd
// wave; leave on a bearish propulsion bar or a close below the level.
TEST(PeripherySignalsStrategy, TradesOnNakedLevelsWavesAndPropulsion) {
  const auto cs = ranged_bars(240, {6.0, 0.3, 0.03, 0.25, 0.5, true});
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("npoc":{"type":"NakedPoc","params":[4,10]},"wave":{"type":"TdDWave","params":[2]},)"
      R"("prop":{"type":"TdPropulsion","params":[]}},)"
      R"("entry":{"all":[{"gt":[{"price":"close"},"npoc"]},{"any":[{"eq":["wave",1]},{"eq":["wave",3]},)"
      R"({"eq":["wave",5]},{"eq":["wave",7]}]}]},)"
      R"("exit":{"any":[{"lt":["prop",0]},{"lt":[{"price":"close"},"npoc"]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules by hand: from the largest warm-up on, a missing value
  // fails its comparison; fills at the signal bar's close.
  auto npoc = registry::build_indicator("NakedPoc", std::vector<double>{4, 10});
  auto wave = registry::build_indicator("TdDWave", std::vector<double>{2});
  auto prop = registry::build_indicator("TdPropulsion", std::vector<double>{});
  ASSERT_TRUE(npoc && wave && prop);
  const std::uint64_t warm = std::max({(*npoc)->warm_up(), (*wave)->warm_up(), (*prop)->warm_up()});
  ASSERT_EQ(warm, 5U);
  std::size_t bearish = 0;
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto level = (*npoc)->update(ctx);
    const auto w = (*wave)->update(ctx);
    const auto p = (*prop)->update(ctx);
    if (i < warm) return std::pair{false, false};
    EXPECT_TRUE(level && p) << i;
    if (!level || !p) return std::pair{false, false};
    const double close = cs[i].close;
    const bool odd_wave = w && (*w == 1.0 || *w == 3.0 || *w == 5.0 || *w == 7.0);
    bearish += *p < 0.0;
    return std::pair{close > *level && odd_wave, *p < 0.0 || close < *level};
  });
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  EXPECT_GT(bearish, 0U);
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
