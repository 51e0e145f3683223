// A strategy that enters on a SuperTrend turning long while the commodity
// channel index is positive, and exits when the money-flow index runs hot
// or the awesome oscillator turns negative, trades exactly where the
// indicators' own values say.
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

using testing::candles_json;
using testing::follow;
using testing::output;
using testing::trades_in;

// Swinging candles with real ranges and varying volume, on a 1/64 grid.
std::vector<core::Candle> ranging(std::size_t len) {
  std::vector<core::Candle> cs;
  double prev = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // Closes sit on a 1/64 grid, which doubles hold exactly. Bar 0 gives 100, and bar 1 gives
    // round((100 + 9·sin(0.3) + 0.1)·64)/64.
    const double c = std::round((100.0 + 9.0 * std::sin(x * 0.3) + 0.1 * x) * 64.0) / 64.0;
    const double o = prev;
    // The high sits 0.5 to 1.0 above the body, cycling with i % 3.
    const double h = std::max(o, c) + 0.5 + 0.25 * static_cast<double>(i % 3);
    // The low sits 0.5 or 0.75 below the body, alternating with i % 2, so the two ends vary out of
    // step.
    const double l = std::min(o, c) - 0.5 - 0.25 * static_cast<double>(i % 2);
    // Volume cycles from 1000 to 1300 as i % 7 runs 0 to 6, which gives the money-flow index
    // changing weights.
    cs.push_back({static_cast<std::int64_t>(i) * 60, o, h, l, c, 1000.0 + 50.0 * static_cast<double>(i % 7)});
    prev = c;
  }
  return cs;
}

TEST(BarOscillatorStrategy, TradesWhereSuperTrendCciMfiAndAwesomeSay) {
  const auto cs = ranging(160);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("st":{"type":"SuperTrend","params":[5,1.5]},"cci":{"type":"Cci","params":[8]},)"
      R"("mfi":{"type":"Mfi","params":[6]},"ao":{"type":"AwesomeOscillator","params":[3,9]}},)"
      R"("entry":{"all":[{"gt":["st.direction",0]},{"gt":["cci",0]}]},)"
      R"("exit":{"any":[{"gt":["mfi",70]},{"lt":["ao",0]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // These have the same types and parameters as the spec. The expected signals are worked out from
  // these adapters' own values.
  auto st = registry::build_indicator("SuperTrend", std::vector<double>{5, 1.5});
  auto cci = registry::build_indicator("Cci", std::vector<double>{8});
  auto mfi = registry::build_indicator("Mfi", std::vector<double>{6});
  auto ao = registry::build_indicator("AwesomeOscillator", std::vector<double>{3, 9});
  ASSERT_TRUE(st && cci && mfi && ao);
  const std::uint64_t warm =
      std::max({(*st)->warm_up(), (*cci)->warm_up(), (*mfi)->warm_up(), (*ao)->warm_up()});
  // This is the largest warm-up of the four. Pinning it at 9 flags any change in a warm-up.
  ASSERT_EQ(warm, 9U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    (*st)->update(ctx);
    const auto c = (*cci)->update(ctx);
    const auto m = (*mfi)->update(ctx);
    const auto a = (*ao)->update(ctx);
    // Bars before the warm-up give no signal, after all four indicators have taken them.
    if (i < warm) return std::pair{false, false};
    const auto dir = output(**st, "direction");
    EXPECT_TRUE(dir && c && m && a) << i;
    // A missing value fails the test at bar i and then counts as no signal.
    if (!(dir && c && m && a)) return std::pair{false, false};
    // Entry needs the direction above zero and a positive CCI. Exit needs MFI above 70 or a
    // negative oscillator.
    return std::pair{*dir > 0.0 && *c > 0.0, *m > 70.0 || *a < 0.0};
  });
  // At least three trades make the comparison below meaningful.
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
