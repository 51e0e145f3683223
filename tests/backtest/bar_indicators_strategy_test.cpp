// A strategy that reads a parabolic stop, Keltner lines ("kc.middle",
// "kc.upper") and the choppiness index trades exactly where their values,
// read from the registry's own adapters, say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace {

using namespace testing;

// Swinging closes with ranges of their own, each bar opening at the last close.
std::vector<core::Candle> candles(std::size_t len) {
  std::vector<core::Candle> cs;
  double prev = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // Closes are rounded to cents. Bar 0 gives 100.00, and bar 10 gives 100 + 9·sin(3) + 1.5 ≈
    // 102.77.
    const double c = std::round((100.0 + 9.0 * std::sin(x * 0.3) + 0.15 * x) * 100.0) / 100.0;
    // The high sits 0.5, 0.75 or 1.0 above the larger of open and close as i % 3 runs 0, 1, 2, so
    // it always covers the body.
    const double h = std::max(prev, c) + 0.5 + 0.25 * static_cast<double>(i % 3);
    const double l = std::min(prev, c) - 0.75;
    // Times step by 3,600,000 per bar and volume grows by 10 per bar, so bar 2 is at 7,200,000
    // with volume 1020.
    cs.push_back({static_cast<std::int64_t>(i) * 3'600'000, prev, h, l, c, 1000.0 + 10.0 * x});
    prev = c;
  }
  return cs;
}

TEST(BarIndicatorsStrategy, TradesWhereStopChannelAndChoppinessSay) {
  const auto cs = candles(120);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("sar":{"type":"Psar","params":[0.02,0.02,0.2]},)"
      R"("kc":{"type":"Keltner","params":[5,4,1.5]},)"
      R"("chop":{"type":"ChoppinessIndex","params":[6]}},)"
      R"("entry":{"all":[{"gt":[{"price":"close"},"sar"]},{"gt":[{"price":"close"},"kc.middle"]},)"
      R"({"lt":["chop",61.8]}]},)"
      R"("exit":{"any":[{"lt":[{"price":"close"},"sar"]},{"gt":[{"price":"close"},"kc.upper"]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // These use the same types and parameters as the spec, so the expected signals come from the
  // registry's own code.
  auto sar = registry::build_indicator("Psar", std::vector<double>{0.02, 0.02, 0.2});
  auto kc = registry::build_indicator("Keltner", std::vector<double>{5, 4, 1.5});
  auto chop = registry::build_indicator("ChoppinessIndex", std::vector<double>{6});
  ASSERT_TRUE(sar && kc && chop);
  // Rules apply only from the largest warm-up on. Pinning it at 6 makes any change in a warm-up
  // fail here first.
  const std::uint64_t warm = std::max({(*sar)->warm_up(), (*kc)->warm_up(), (*chop)->warm_up()});
  ASSERT_EQ(warm, 6U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto stop = (*sar)->update(ctx);
    (*kc)->update(ctx);
    const auto ci = (*chop)->update(ctx);
    // Warm-up bars give no signal. Every indicator above has already taken the bar, so its state
    // stays in step with the engine's.
    if (i < warm) return std::pair{false, false};
    const auto middle = output(**kc, "middle");
    const auto upper = output(**kc, "upper");
    EXPECT_TRUE(stop && ci && middle && upper) << i;
    // A missing value fails the test at bar i and counts as no signal.
    if (!(stop && ci && middle && upper)) return std::pair{false, false};
    const double close = cs[i].close;
    // Entry needs all three conditions, while exit needs either the close below the stop or the
    // close above the upper line.
    return std::pair{close > *stop && close > *middle && *ci < 61.8, close < *stop || close > *upper};
  });
  // Requiring two trades keeps the equality below from passing on an empty list.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
