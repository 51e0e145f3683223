// Strategies whose rules read pair statistics of the close against a
// reference feed ("Beta", "PairSpreadZScore", "KendallTau"; the spread bands
// by output, "RelativeStrengthAB"'s ratio RSI and "OuHalfLife") trade
// exactly where their values say; a reference bar a type refuses (a zero
// price) leaves it as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace pair_statistics_strategy_test {

using namespace testing;

// Index of the one bar whose reference close is set to zero.
constexpr std::size_t kZeroBar = 40;

// A reference that half follows the traded close, with a wobble of its own;
// one bar's close is 0.
std::vector<core::Candle> reference_of(const std::vector<core::Candle>& cs) {
  std::vector<core::Candle> rs;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    // The reference is 50 plus half the close's distance from 100, plus a sine wobble, rounded to
    // cents; a close of 104 at bar 0 gives 52.00.
    double r = std::round((50.0 + 0.5 * (cs[i].close - 100.0) + 2.0 * std::sin(x * 0.9)) * 100.0) / 100.0;
    if (i == kZeroBar) r = 0.0;
    // Each reference bar is flat at r with volume 10 and shares the traded bar's time, so the
    // feeds line up bar for bar.
    rs.push_back({cs[i].time, r, r, r, r, 10.0});
  }
  return rs;
}

// On a failed build the failure is recorded and null is returned, so the joint ASSERT below stops
// the test.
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
  // The reference candles go in their own member beside the traded candles.
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"reference":)" +
                         candles_json(rs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto beta = built("Beta", {10});
  auto z = built("PairSpreadZScore", {8, 6});
  auto tau = built("KendallTau", {6});
  // The z-score fed every bar but the refused one, for comparison.
  auto z_clean = built("PairSpreadZScore", {8, 6});
  ASSERT_TRUE(beta && z && tau && z_clean);
  // KendallTau counts toward the warm-up though only the exit reads it; the largest is 13.
  const std::uint64_t warm = std::max({beta->warm_up(), z->warm_up(), tau->warm_up()});
  ASSERT_EQ(warm, 13U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    // The reference close goes in the context's first field; the traded bar is the third.
    const core::BarContext ctx{rs[i].close, std::nullopt, cs[i], {}, nullptr, nullptr};
    // All three update on every bar, the zero bar included, before the warm-up skip.
    const auto b = beta->update(ctx);
    const auto s = z->update(ctx);
    const auto t = tau->update(ctx);
    // On the zero bar the z-score returns nothing while beta still returns a value.
    if (i == kZeroBar) {
      EXPECT_FALSE(s) << "a zero reference price is refused";
      EXPECT_TRUE(b) << "beta reads a zero price";
    } else {
      // z_clean skips the zero bar; matching z on every other bar shows the refused bar left z's
      // state as it was.
      const auto c = z_clean->update(ctx);
      ASSERT_EQ(s.has_value(), c.has_value()) << i;
      if (s) {
        // Comparing bits catches even a last-digit drift or a flipped sign of zero.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*s), std::bit_cast<std::uint64_t>(*c)) << i;
      }
    }
    if (i < warm) continue;
    if (holding) {
      // An absent z or tau cannot trigger the exit; entry needs both z and beta present.
      if ((s && *s > 0.5) || (t && *t < -0.5)) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (s && b && *s < -0.5 && *b > 0.5) {
      holding = true;
      opened = cs[i].time;
    }
  }
  // A position still open ends at the last bar's time.
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

// The zero bar of the second reference, apart from the first test's.
constexpr std::size_t kRatioZeroBar = 45;

// A reference that follows the traded close with a slower wobble of its
// own, so the spread swings; one bar's close is 0, which the ratio refuses
// and the spread reads.
std::vector<core::Candle> wobbling_reference_of(const std::vector<core::Candle>& cs) {
  std::vector<core::Candle> rs;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const double x = static_cast<double>(i);
    // The reference is 0.8 of the close less 20, plus a slower sine wobble, rounded to cents; a
    // close of 100 at bar 0 gives 60.00.
    double r = std::round((0.8 * cs[i].close - 20.0 + 3.0 * std::sin(x * 0.23)) * 100.0) / 100.0;
    if (i == kRatioZeroBar) r = 0.0;
    rs.push_back({cs[i].time, r, r, r, r, 10.0});
  }
  return rs;
}

// A named output of the held list; NaN, which no rule passes, when absent.
double output(const core::IndicatorAdapter& a, std::string_view name) {
  // Returns the first output whose name matches, in the order outputs() lists them.
  for (const auto& [n, v] : a.outputs())
    if (n == name) return v;
  return std::numeric_limits<double>::quiet_NaN();
}

TEST(PairStatisticsStrategy, TradesWhereTheSpreadBandsSay) {
  const auto cs = swinging(160);
  const auto rs = wobbling_reference_of(cs);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h","indicators":{)"
      R"("bb":{"type":"SpreadBollingerBands","params":[12,1.5]},)"
      R"("rs":{"type":"RelativeStrengthAB","params":[10,6]},)"
      R"("hl":{"type":"OuHalfLife","params":[12]}},)"
      R"("entry":{"all":[{"lt":["bb.percent_b",0.25]},{"gt":["rs.ratio_rsi",35]},{"gt":["hl",0]}]},)"
      R"("exit":{"any":[{"gt":["bb.percent_b",0.75]},{"lt":["rs.ratio_rsi",25]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + R"(,"reference":)" +
                         candles_json(rs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  auto bb = built("SpreadBollingerBands", {12, 1.5});
  auto ratio = built("RelativeStrengthAB", {10, 6});
  auto hl = built("OuHalfLife", {12});
  // The ratio fed every bar but the refused one, for comparison.
  auto ratio_clean = built("RelativeStrengthAB", {10, 6});
  ASSERT_TRUE(bb && ratio && hl && ratio_clean);
  const std::uint64_t warm = std::max({bb->warm_up(), ratio->warm_up(), hl->warm_up()});
  ASSERT_EQ(warm, 12U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{rs[i].close, std::nullopt, cs[i], {}, nullptr, nullptr};
    // Only presence is taken from update; values are then read by name, and as NaN when update
    // gave nothing, so such a bar fails every comparison.
    const bool has_b = bb->update(ctx).has_value();
    const bool has_r = ratio->update(ctx).has_value();
    const auto h = hl->update(ctx);
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double pb = has_b ? output(*bb, "percent_b") : none;
    const double rsi = has_r ? output(*ratio, "ratio_rsi") : none;
    // At the zero bar the ratio refuses while the spread bands still produce a value.
    if (i == kRatioZeroBar) {
      EXPECT_FALSE(has_r) << "a zero reference close is refused";
      EXPECT_TRUE(has_b) << "the spread reads a zero price";
    } else {
      // ratio_clean skips the zero bar; presence must match on every other bar.
      const bool has_c = ratio_clean->update(ctx).has_value();
      ASSERT_EQ(has_r, has_c) << i;
      if (has_r) {
        // Bit equality of "ratio_rsi" shows the refused bar did not disturb the ratio's state.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(rsi), std::bit_cast<std::uint64_t>(output(*ratio_clean, "ratio_rsi"))) << i;
      }
    }
    if (i < warm) continue;
    if (holding) {
      // A NaN pb or rsi makes both comparisons false, so absent values never close the trade.
      if (pb > 0.75 || rsi < 25.0) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (h && pb < 0.25 && rsi > 35.0 && *h > 0.0) {
      holding = true;
      opened = cs[i].time;
    }
  }
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  // The hand-built entry and exit times must equal the engine's trades exactly.
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
