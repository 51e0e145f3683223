/*
 * Tests the text of the run request and the bridge that sends it to the engine. The request must
 * have sorted keys, fixed number forms and null for non-finite prices, and it must overwrite any
 * buffer it is written into. Its text is also checked against the value-tree writer, and the
 * bridge's result against reference::run_backtest. The reference run is further checked for
 * refusing funding and for giving equal results on equal inputs.
 */
#include "strategy_ci/runner.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine_fixture.hpp"
#include "json/writer.hpp"
#include "strategy_ci/dataset.hpp"
#include "reference.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace runner_test {

using testing::parse_ok;

// Keys are sorted at every level: the candle fields run close to volume, the spec keys go a, m, z,
// and inside m, b comes before y. Integral doubles keep a fraction (100.0, 3.0), large ones take a
// signed exponent (1e16 becomes 1e+16), 0.00001 stays plain, -0.0 keeps its sign, and the integer
// time -5 has no fraction.
TEST(WriteRunRequest, SortedKeysAndNumberForms) {
  const std::vector<core::Candle> candles = {
      {-5, 100.0, 101.5, 99.0, 100.25, 0.0},
      {60000, 1e16, 0.00001, -0.0, 1.5e16, 3.0},
  };
  const json::Value strategy = parse_ok(R"({"z":3,"a":3.0,"m":{"y":-1,"b":[true,null,"s"]}})");
  EXPECT_EQ(write_run_request(strategy, candles),
            R"({"candles":[{"close":100.25,"high":101.5,"low":99.0,"open":100.0,"time":-5,"volume":0.0},)"
            R"({"close":1.5e+16,"high":0.00001,"low":-0.0,"open":1e+16,"time":60000,"volume":3.0}],)"
            R"("spec":{"a":3.0,"m":{"b":[true,null,"s"],"y":-1},"z":3}})");
}

TEST(WriteRunRequest, EmptyCandlesAndNonFinitePrices) {
  // With no candles the list is empty, and a null strategy is written as null.
  EXPECT_EQ(write_run_request(json::Value(), {}), R"({"candles":[],"spec":null})");
  const double inf = std::numeric_limits<double>::infinity();
  // NaN and both infinities become null in any field, while the finite close stays 1.0.
  const std::vector<core::Candle> candles = {{1, std::nan(""), inf, -inf, 1.0, std::nan("")}};
  EXPECT_EQ(write_run_request(json::Value::empty_object(), candles),
            R"({"candles":[{"close":1.0,"high":null,"low":null,"open":null,"time":1,"volume":null}],"spec":{}})");
}

TEST(WriteRunRequest, TextIsThatOfTheValueTree) {
  // The same request built as a value tree and written by the value writer.
  const std::vector<core::Candle> candles = {{1700000000000, 0.1, 0.30000000000000004, 1e-7, 123456789.125, 2.5e300}};
  const json::Value strategy = parse_ok(R"({"spec_version":1,"rules":{"entry":["x",">",1]}})");
  json::Value request = json::Value::empty_object();
  json::Value list = json::Value::empty_array();
  for (const auto& c : candles) {
    json::Value o = json::Value::empty_object();
    // Time goes through from_unsigned, so this tree matches only for non-negative times like the
    // one here.
    o.insert("time", json::Value::from_unsigned(static_cast<std::uint64_t>(c.time)));
    o.insert("open", json::Value::from_float(c.open));
    o.insert("high", json::Value::from_float(c.high));
    o.insert("low", json::Value::from_float(c.low));
    o.insert("close", json::Value::from_float(c.close));
    o.insert("volume", json::Value::from_float(c.volume));
    list.push_back(std::move(o));
  }
  // spec is inserted before candles, yet the texts must match, so to_json has to emit keys sorted
  // just as write_run_request does.
  request.insert("spec", strategy);
  request.insert("candles", std::move(list));
  EXPECT_EQ(write_run_request(strategy, candles), json::to_json(request));
}

TEST(WriteRunRequest, IntoAReusedBufferWithTheWidestNumbers) {
  const double lowest = std::numeric_limits<double>::lowest();
  const double tiny = -std::numeric_limits<double>::denorm_min();
  // These are the extremes of the number texts: the lowest double, the negative smallest denormal,
  // and both int64 limits as times.
  const std::vector<core::Candle> candles = {
      {std::numeric_limits<std::int64_t>::min(), lowest, tiny, -1.2345678901234567e-308, lowest, tiny},
      {std::numeric_limits<std::int64_t>::max(), 1.0, 2.0, 0.5, 1.5, 7.0},
  };
  const json::Value strategy = parse_ok(R"({"a":1})");
  // The buffer starts with stale text; the buffer overload must replace it entirely, which
  // equality with the returning overload shows.
  std::string buffer = "left over from the run before";
  write_run_request(buffer, strategy, candles);
  EXPECT_EQ(buffer, write_run_request(strategy, candles));
  EXPECT_TRUE(buffer.starts_with(R"({"candles":[{"close":-1.7976931348623157e+308,)")) << buffer;
  EXPECT_NE(buffer.find(R"("time":-9223372036854775808,)"), std::string::npos);
  EXPECT_NE(buffer.find(R"("time":9223372036854775807,)"), std::string::npos);
  // Reusing the now longer buffer for an empty candle list must shrink it to the short text.
  write_run_request(buffer, strategy, {});
  EXPECT_EQ(buffer, R"({"candles":[],"spec":{"a":1}})");
}

using testing::CANDLES;
using testing::STRATEGY;

TEST(RunBacktestText, TheTextThatRunBacktestParses) {
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + CANDLES + "}"));
  const json::Value strategy = parse_ok(STRATEGY);
  RunBuffers buffers;
  auto text = run_backtest_text(strategy, *data->find("d"), buffers);
  auto tree = reference::run_backtest(strategy, *data->find("d"));
  ASSERT_TRUE(text.has_value() && tree.has_value());
  // The bridge's text parses to the same tree as the reference run, and buffers.request keeps the
  // exact request it sent.
  EXPECT_EQ(parse_ok(*text), *tree);
  EXPECT_EQ(buffers.request, write_run_request(strategy, *data->find("d")));
  // An empty candle list comes back as an error carrying the engine's message, not a result.
  auto refused = run_backtest_text(strategy, {}, buffers);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().display(), "backtest error: invalid input data: no candles");
}

TEST(RunBacktest, FundingNeedsAFeedTheModuleNeverSends) {
  std::string strategy = STRATEGY;
  // Inserting before the last character puts costs inside the strategy object's closing brace.
  strategy.insert(strategy.size() - 1, R"(,"costs":{"funding":true})");
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + CANDLES + "}"));
  auto result = reference::run_backtest(parse_ok(strategy), *data->find("d"));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().display(),
            "backtest error: invalid strategy spec: costs.funding needs a derivatives feed; without one no funding "
            "would be              charged at all");
}

TEST(RunBacktest, SameInputsSameResult) {
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + CANDLES + "}"));
  const json::Value strategy = parse_ok(STRATEGY);
  auto first = reference::run_backtest(strategy, *data->find("d"));
  auto second = reference::run_backtest(strategy, *data->find("d"));
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_EQ(*first, *second);
  // Running twice gives equal results and leaves the strategy value as parsed.
  EXPECT_EQ(strategy, parse_ok(STRATEGY));  // inputs unchanged
}

}  // namespace
}  // namespace velmor::strategy_ci
