// A strategy whose rules read candlestick patterns ("Engulfing", "Hammer",
// "RisingThreeMethods") trades exactly where the pattern values say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace {

using namespace testing;

// Candles in cents whose opens sit near the previous close and whose bodies
// change colour and size often, so engulfing pairs and hammers come up.
std::vector<core::Candle> choppy(std::size_t len) {
  std::vector<core::Candle> cs;
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  auto next = [&s](int n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s % static_cast<std::uint64_t>(n));
  };
  double close = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double open = close + (next(61) - 30.0) / 100.0;
    close = open + (next(401) - 200.0) / 100.0;
    const double high = std::max(open, close) + next(80) / 100.0;
    const double low = std::min(open, close) - next(300) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, open, high, low, close, 1000.0});
  }
  return cs;
}

TEST(CandlePatternStrategy, EntersOnBullishPatternsAndExitsOnBearishEngulfing) {
  const auto cs = choppy(300);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"eng":{"type":"Engulfing","params":[]},"ham":{"type":"Hammer","params":[]},)"
      R"("rise":{"type":"RisingThreeMethods","params":[]}},)"
      R"("entry":{"any":[{"gt":["eng",0]},{"gt":["ham",0]},{"gt":["rise",0]}]},"exit":{"lt":["eng",0]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules followed by hand on the patterns' own values: rules run
  // from the largest warm-up on, fills at the signal bar's close.
  auto eng = registry::build_indicator("Engulfing", std::vector<double>{});
  auto ham = registry::build_indicator("Hammer", std::vector<double>{});
  auto rise = registry::build_indicator("RisingThreeMethods", std::vector<double>{});
  ASSERT_TRUE(eng && ham && rise);
  const std::uint64_t warm = std::max({(*eng)->warm_up(), (*ham)->warm_up(), (*rise)->warm_up()});
  ASSERT_EQ(warm, 5U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  std::size_t bullish_engulfing = 0, hammers = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto e = (*eng)->update(ctx);
    const auto h = (*ham)->update(ctx);
    const auto r = (*rise)->update(ctx);
    if (i < warm) continue;
    ASSERT_TRUE(e && h && r) << i;
    bullish_engulfing += *e > 0.0;
    hammers += *h > 0.0;
    if (holding) {
      if (*e < 0.0) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (*e > 0.0 || *h > 0.0 || *r > 0.0) {
      holding = true;
      opened = cs[i].time;
    }
  }
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  EXPECT_GT(bullish_engulfing, 0U);
  EXPECT_GT(hammers, 0U);
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
