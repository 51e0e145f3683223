// A strategy whose rules read pair statistics of the close against a
// reference feed ("Beta", "PairSpreadZScore", "KendallTau") trades exactly
// where their values say; a reference bar the z-score refuses (a zero price)
// leaves it as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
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

constexpr std::size_t kZeroBar = 40;

// A reference that half follows the traded close, with a wobble of its own;
// one bar's close is 0.
std::vector<core::Candle> reference_of(const std::vector<core::Candle>& cs) {
  std::vector<core::Candle> rs;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    double r = std::round((50.0 + 0.5 * (cs[i].close - 100.0) + 2.0 * std::sin(x * 0.9)) * 100.0) / 100.0;
    if (i == kZeroBar) r = 0.0;
    rs.push_back({cs[i].time, r, r, r, r, 10.0});
  }
  return rs;
}

std::unique_ptr<core::IndicatorAdapter> built(const char* type, std::vector<double> params) {
  auto a = registry::build_indicator(type, params);
  EXPECT_TRUE(a) << type;
  return a ? std::move(*a) : nullptr;
}

TEST(PairStatisticsStrategy, TradesWhereBetaAndTheSpreadZScoreSay) {
  const auto cs = swinging(140);
  const auto rs = reference_of(cs);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("beta":{"type":"Beta","params":[10]},)"
      R"("z":{"type":"PairSpreadZScore","params":[8,6]},)"
      R"("tau":{"type":"KendallTau","params":[6]}},)"
      R"("entry":{"all":[{"lt":["z",-0.5]},{"gt":["beta",0.5]}]},)"
      R"("exit":{"any":[{"gt":["z",0.5]},{"lt":["tau",-0.5]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"reference":)" +
                         candles_json(rs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto beta = built("Beta", {10});
  auto z = built("PairSpreadZScore", {8, 6});
  auto tau = built("KendallTau", {6});
  // The z-score fed every bar but the refused one, for comparison.
  auto z_clean = built("PairSpreadZScore", {8, 6});
  ASSERT_TRUE(beta && z && tau && z_clean);
  const std::uint64_t warm = std::max({beta->warm_up(), z->warm_up(), tau->warm_up()});
  ASSERT_EQ(warm, 13U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{rs[i].close, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto b = beta->update(ctx);
    const auto s = z->update(ctx);
    const auto t = tau->update(ctx);
    if (i == kZeroBar) {
      EXPECT_FALSE(s) << "a zero reference price is refused";
      EXPECT_TRUE(b) << "beta reads a zero price";
    } else {
      const auto c = z_clean->update(ctx);
      ASSERT_EQ(s.has_value(), c.has_value()) << i;
      if (s) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*s), std::bit_cast<std::uint64_t>(*c)) << i;
      }
    }
    if (i < warm) continue;
    if (holding) {
      if ((s && *s > 0.5) || (t && *t < -0.5)) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (s && b && *s < -0.5 && *b > 0.5) {
      holding = true;
      opened = cs[i].time;
    }
  }
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
