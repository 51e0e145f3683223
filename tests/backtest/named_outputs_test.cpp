// A strategy whose rules read named outputs of multi-output indicators
// ("macd.signal", "bb.upper") trades exactly where the indicator values say.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace named_outputs_test {

using testing::candles_json;
using testing::output;
using testing::swinging;
using testing::trades_in;
using testing::TradeTimes;

// Runs a spec whose entry reads "macd.signal" and whose exit reads "bb.upper", then follows the
// same rules by hand.
TEST(NamedOutputs, RulesReadMacdSignalAndUpperBand) {
  const auto cs = swinging(80);
  const std::string spec =
      R"({"symbol":"BTC","timeframe":"1h",)"
      R"("indicators":{"macd":{"type":"Macd","params":[3,6,3]},"bb":{"type":"Bollinger","params":[5,1]}},)"
      R"("entry":{"gt":["macd.signal",0]},"exit":{"gt":[{"price":"close"},"bb.upper"]},)"
      R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
  // Spec and candles travel in one request; on failure the displayed error is printed.
  auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  // The same rules followed by hand on the indicators' own values: rules run
  // from the largest warm-up on, fills at the signal bar's close.
  auto macd = registry::build_indicator("MacdIndicator", std::vector<double>{3, 6, 3});
  // These are the target names; the spec uses the aliases "Macd" and "Bollinger", which the next
  // test shows run identically.
  auto bb = registry::build_indicator("BollingerBands", std::vector<double>{5, 1});
  ASSERT_TRUE(macd && bb);
  const std::uint64_t warm = std::max((*macd)->warm_up(), (*bb)->warm_up());
  // MACD and Bollinger warm-ups combine to 8; rules are not read before that bar.
  ASSERT_EQ(warm, 8U);
  std::vector<TradeTimes> want;
  bool holding = false;
  std::int64_t opened = 0;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    (*macd)->update(ctx);
    (*bb)->update(ctx);
    // Both indicators are updated on every bar before the skip, so their state matches the
    // engine's.
    if (i < warm) continue;
    const auto signal = output(**macd, "signal");
    const auto upper = output(**bb, "upper");
    ASSERT_TRUE(signal && upper) << i;
    // Exit is tested only while holding and entry only while flat, so a bar that closes a trade
    // never reopens one. With fills at the close, a trade opens and closes at the signal bar's own
    // time.
    if (holding) {
      if (cs[i].close > *upper) {
        want.push_back({opened, cs[i].time});
        holding = false;
      }
    } else if (*signal > 0.0) {
      holding = true;
      opened = cs[i].time;
    }
  }
  // The position still open is closed at the last bar.
  if (holding) want.push_back({opened, cs.back().time});
  // At least two trades keeps the comparison from passing on a near-empty series.
  ASSERT_GE(want.size(), 2U) << "the series should trade more than once";
  EXPECT_EQ(trades_in(*out), want) << *out;
}

// The registry's aliases build the same types: the run is byte for byte that
// of the target names.
TEST(NamedOutputs, AliasesRunLikeTheirTargets) {
  const auto cs = swinging(60);
  // Builds the same spec with the given type names and returns the whole output, or an empty
  // string after a recorded failure.
  const auto run = [&cs](std::string_view macd, std::string_view bb) {
    const std::string spec =
        R"({"symbol":"BTC","timeframe":"1h","indicators":{"macd":{"type":")" + std::string(macd) +
        R"(","params":[3,6,3]},"bb":{"type":")" + std::string(bb) +
        R"(","params":[5,1]}},"entry":{"lt":["macd.histogram",0]},"exit":{"lt":[{"price":"close"},"bb.lower"]},)"
        R"("sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
    auto out = run_request(R"({"spec":)" + spec + R"(,"candles":)" + candles_json(cs) + "}");
    EXPECT_TRUE(out) << out.error().display();
    return out ? *out : std::string();
  };
  const std::string a = run("Macd", "Bollinger");
  // The whole output text is compared, not only the trades.
  EXPECT_EQ(a, run("MacdIndicator", "BollingerBands"));
  // A nonzero trade count keeps this from being two equal empty runs.
  EXPECT_NE(trades_in(a).size(), 0U) << a;
}

// A refused construction ends the run with the target type's name and the
// constructor's message.
TEST(NamedOutputs, ConstructorErrorsNameTheBuiltType) {
  struct Case {
    std::string type;
    std::string params;
    std::string want;
  };
  // Each message names the type actually built, so "Macd" reports MacdIndicator and "Bollinger"
  // BollingerBands, while other types keep their own name. Macd [5,3,2] has fast 5 not below slow
  // 3. Bollinger [20,0] has a zero multiplier. Vwma [0] has a zero period, and the Adxr period is
  // past the maximum window.
  const std::vector<Case> cases = {
      {"Macd", "[5,3,2]",
       "invalid parameters for indicator MacdIndicator: invalid period: fast period must be strictly less than slow "
       "period"},
      {"ZeroLagMacd", "[3,3,2]",
       "invalid parameters for indicator ZeroLagMacd: invalid period: ZeroLagMACD fast period must be strictly less "
       "than slow"},
      {"Bollinger", "[20,0]", "invalid parameters for indicator BollingerBands: multiplier must be greater than zero"},
      {"DoubleBollinger", "[20,2,2]",
       "invalid parameters for indicator DoubleBollinger: invalid period: double bollinger requires k_outer > k_inner"},
      {"Adxr", "[16777217]",
       "invalid parameters for indicator Adxr: invalid period: period exceeds the maximum supported window length "
       "(see MAX_PERIOD)"},
      {"Vwma", "[0]", "invalid parameters for indicator Vwma: parameter #0 must be a positive integer, got 0"},
  };
  for (const auto& c : cases) {
    // Empty "any" rules and fixed sizing leave the indicator's parameters as the only thing that
    // can fail.
    const std::string spec = R"({"symbol":"BTC","timeframe":"1h","indicators":{"x":{"type":")" + c.type +
                             R"(","params":)" + c.params +
                             R"(}},"entry":{"any":[]},"exit":{"any":[]},"sizing":{"type":"fixed_qty","qty":1}})";
    // One candle is enough input, since the failure comes from the parameters.
    auto out = run_request(R"({"spec":)" + spec + R"(,"candles":[[0,1,1,1,1,1]]})");
    ASSERT_FALSE(out) << c.type;
    // The displayed message is compared whole, prefix and type name included.
    EXPECT_EQ(out.error().display(), c.want);
  }
}

}  // namespace
}  // namespace velmor::backtest
