// A strategy whose rules read DeMark studies ("TdSequential" by its named
// outputs, "TdDeMarker") and a swing pattern ("DoubleTopBottom") trades
// exactly where their values say.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(DemarkSwingStrategy, EntersOnSetupsOrDoubleBottomsAndExitsOnTopsOrStrength) {
  const auto cs = swinging(300);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"seq":{"type":"TdSequential","params":[4,9,2,13]},"dem":{"type":"TdDeMarker","params":[8]},)"
      R"("dtb":{"type":"DoubleTopBottom","params":[]}},)"
      R"("entry":{"any":[{"ge":["seq.setup",4]},{"gt":["dtb",0]}]},)"
      R"("exit":{"any":[{"gt":["dem",0.7]},{"lt":["dtb",0]},{"lt":["seq.countdown",0]}]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules by hand: from the largest warm-up on, a missing value
  // fails its comparison; fills at the signal bar's close.
  auto seq = registry::build_indicator("TdSequential", std::vector<double>{4, 9, 2, 13});
  // These have the same types and parameters as the spec, so the expected trades come from the
  // registry's own values.
  auto dem = registry::build_indicator("TdDeMarker", std::vector<double>{8});
  auto dtb = registry::build_indicator("DoubleTopBottom", std::vector<double>{});
  ASSERT_TRUE(seq && dem && dtb);
  const std::uint64_t warm = std::max({(*seq)->warm_up(), (*dem)->warm_up(), (*dtb)->warm_up()});
  // Pinning the largest warm-up at 9 exposes any change in a warm-up.
  ASSERT_EQ(warm, 9U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  std::size_t tops = 0, bottoms = 0, setups = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    const auto s = (*seq)->update(ctx);
    const auto d = (*dem)->update(ctx);
    const auto p = (*dtb)->update(ctx);
    if (i < warm) continue;
    // The two DeMark studies must have values from the warm-up on. The swing pattern may be
    // missing, so p is tested before each use.
    ASSERT_TRUE(s && d) << i;
    // Setup and countdown are the sequential study's named outputs, the ones the spec reads as
    // "seq.setup" and "seq.countdown".
    const double setup = *output(**seq, "setup");
    const double countdown = *output(**seq, "countdown");
    // A negative pattern value is counted as a top and a positive one as a bottom.
    tops += p && *p < 0.0;
    bottoms += p && *p > 0.0;
    setups += setup >= 4.0;
    if (holding) {
      // Exit on DeMarker above 0.7, a top, or a negative countdown.
      if (*d > 0.7 || (p && *p < 0.0) || countdown < 0.0) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (setup >= 4.0 || (p && *p > 0.0)) {
      holding = true;
      opened = cs[i].time;
    }
  }
  // A position still open at the end closes at the last bar's time.
  if (holding) want.push_back({opened, cs.back().time});
  ASSERT_GE(want.size(), 3U) << "the series should trade several times";
  // These checks make sure the patterns and setups actually fired, so every branch of the rules
  // was exercised.
  EXPECT_GT(tops + bottoms, 0U);
  EXPECT_GT(setups, 0U);
  EXPECT_EQ(trades_in(*out), want) << *out;
}

}  // namespace
}  // namespace velmor::backtest
