// A strategy whose rules read a Laguerre RSI, a super smoother and a FAMA
// built by the registry trades exactly where their values, computed here
// through the same builders, say.
#include <gtest/gtest.h>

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
using testing::trades_in;

// Two overlapping swings and a slow drift, each bar flat at its close.
std::vector<core::Candle> swinging(std::size_t len) {
  std::vector<core::Candle> cs;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // Swings with periods near 30 and 9 bars ride a drift of 0.05 per bar, rounded to cents. Bar 0
    // is 100.00.
    const double c = std::round((100.0 + 6.0 * std::sin(x * 0.21) + 2.5 * std::sin(x * 0.67) + 0.05 * x) * 100.0) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, c, c, c, c, 1000.0});
  }
  return cs;
}

TEST(CycleFiltersStrategy, TradesWhereTheFiltersSay) {
  const auto cs = swinging(160);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"lrsi":{"type":"LaguerreRsi","params":[0.5]},"ss":{"type":"SuperSmoother","params":[6]},)"
      R"("fama":{"type":"Fama","params":[0.5,0.05]}},)"
      R"("entry":{"all":[{"gt":["lrsi",60]},{"gt":["ss","fama"]}]},"exit":{"lt":["ss","fama"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // These have the same types and parameters as the spec, so the expected signals come from the
  // registry's own builders.
  auto lrsi = registry::build_indicator("LaguerreRsi", std::vector<double>{0.5});
  auto ss = registry::build_indicator("SuperSmoother", std::vector<double>{6});
  auto fama = registry::build_indicator("Fama", std::vector<double>{0.5, 0.05});
  ASSERT_TRUE(lrsi && ss && fama);
  const std::uint64_t warm = std::max({(*lrsi)->warm_up(), (*ss)->warm_up(), (*fama)->warm_up()});
  // Pinning the largest warm-up at 33 exposes any change in a warm-up.
  ASSERT_EQ(warm, 33U);
  const auto want = follow(cs, warm, [&](std::size_t i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto r = (*lrsi)->update(ctx);
    const auto s = (*ss)->update(ctx);
    const auto f = (*fama)->update(ctx);
    // Bars before the warm-up give no signal, after each filter has taken them.
    if (i < warm) return std::pair{false, false};
    EXPECT_TRUE(r && s && f) << i;
    // A missing value fails the test at bar i and counts as no signal.
    if (!(r && s && f)) return std::pair{false, false};
    // Entry needs the Laguerre RSI above 60 with the smoother above FAMA. Exit comes once the
    // smoother drops below FAMA.
    return std::pair{*r > 60.0 && *s > *f, *s < *f};
  });
  // Requiring two trades keeps the check below from passing on an empty list.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
