#include "strategy_ci/property_check.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine_fixture.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/runner.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace property_check_test {

using testing::parse_ok;

Property prop(const char* json) {
  auto p = Property::from_value(parse_ok(json));
  EXPECT_TRUE(p.has_value()) << json;
  return p ? *p : Property{};
}

struct Case {
  const char* property;
  const char* result;
  bool passed;
  std::optional<std::string> detail;
};

// Each case on the parsed tree and on the text.
void check_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    const Property p = prop(c.property);
    auto results = check_properties(std::span(&p, 1), parse_ok(c.result));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].property, p);
    EXPECT_EQ(results[0].passed, c.passed) << c.property << " on " << c.result;
    EXPECT_EQ(results[0].detail, c.detail) << c.property << " on " << c.result;
    auto from_text = check_properties_text(std::span(&p, 1), c.result);
    ASSERT_TRUE(from_text.has_value()) << c.result;
    EXPECT_EQ(*from_text, results) << c.property << " on text " << c.result;
    // Gathered by a comparison's walk of the text: against nothing (every
    // value extra), against itself as text and as a tree.
    const std::string_view none = "{}";
    const std::string_view same = c.result;
    const json::Value tree = parse_ok(c.result);
    for (int way = 0; way < 3; ++way) {
      ResultScan scan(std::span(&p, 1));
      const ToleranceMap tolerances;
      auto diff = way == 0   ? diff_result_text(none, c.result, tolerances, &scan)
                  : way == 1 ? diff_result_text(same, c.result, tolerances, &scan)
                             : diff_result_text(tree, c.result, tolerances, &scan);
      if (!diff) continue;  // keys a walk gives up on: the checks read the text alone
      EXPECT_EQ(check_properties(std::span(&p, 1), scan), results) << c.property << " walked " << way << " " << c.result;
    }
  }
}

// A run result of the engine's shape, with a null where the engine could
// not write a number.
constexpr const char* RUN_WITH_NULLS =
    R"({"schema_version":1,"symbol":"X","metrics":{"pnl":5,"sharpe":null,"max_drawdown":2.5,"num_trades":1},)"
    R"("trades":[{"pnl":5,"reason":"end"}],"equity":[{"time":1,"equity":100},{"time":2,"equity":null},)"
    R"({"time":3,"equity":105}],"fees_paid":0.5,"initial_capital":10000.0})";

TEST(CheckProperties, NoNaNFailsOnNullValues) {
  const Case cases[] = {
      {R"({"kind":"no_nan"})", RUN_WITH_NULLS, false, "equity[1].equity"},
      {R"({"kind":"no_nan"})", R"({"metrics":{"sharpe":null,"pnl":1}})", false, "metrics.sharpe"},
      {R"({"kind":"no_nan"})", R"({"metrics":{"pnl":1,"sharpe":2},"symbol":"X","ok":true})", true, std::nullopt},
      {R"({"kind":"no_nan"})", "{}", true, std::nullopt},
  };
  check_cases(cases);
}

TEST(CheckProperties, NoNaNFailsOnNonFiniteNumbers) {
  json::Value result = json::Value::empty_object();
  result.insert("b", json::Value::from_float(std::nan("")));
  result.insert("c", json::Value());
  result.insert("a", json::Value::from_float(1.0));
  const Property p = prop(R"(["no_nan"])");
  auto r = check_properties(std::span(&p, 1), result);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_FALSE(r[0].passed);
  EXPECT_EQ(r[0].detail, "b");
}

TEST(CheckProperties, MonotoneEquityReadsTheEngineCurve) {
  const Case cases[] = {
      // null point: absent from the curve, the rest rises
      {R"({"kind":"monotone_equity"})", RUN_WITH_NULLS, true, std::nullopt},
      {R"({"kind":"monotone_equity"})",
       R"({"equity":[{"time":1,"equity":100},{"time":2,"equity":101},{"time":3,"equity":99}]})", false,
       "equity_curve[2] < [1]"},
      {R"({"kind":"monotone_equity"})",
       R"({"equity":[{"time":1,"equity":100},{"time":2,"equity":100},{"time":3,"equity":99.9999999995}]})", true,
       std::nullopt},
      {R"({"kind":"monotone_equity"})", R"({"equity":[{"time":1,"equity":100}]})", true, std::nullopt},
      // Index order, not the byte order of the keys: 0, 1, 2, ..., 10.
      {R"({"kind":"monotone_equity"})",
       R"({"equity":[{"equity":0},{"equity":1},{"equity":2},{"equity":3},{"equity":4},{"equity":5},)"
       R"({"equity":6},{"equity":7},{"equity":8},{"equity":9},{"equity":8.5}]})",
       false, "equity_curve[10] < [9]"},
      {R"({"kind":"monotone_equity"})", R"({"equity":[],"metrics":{"pnl":1}})", false, "no equity_curve"},
      {R"({"kind":"monotone_equity"})", R"({"equity":[{"time":1}]})", false, "no equity_curve"},
  };
  check_cases(cases);
}

TEST(CheckProperties, MonotoneEquityKeepsTheNamedCurve) {
  const Case cases[] = {
      {R"({"kind":"monotone_equity"})", R"({"equity_curve[0]":1,"equity_curve[1]":2,"equity_curve[2]":3,)"
                                        R"("equity_curve[10]":2.5})",
       false, "equity_curve[10] < [2]"},
      {R"({"kind":"monotone_equity"})", R"({"equity_curve":[1,1,1.0000000001,0.9999999995]})", true, std::nullopt},
      {R"({"kind":"monotone_equity"})", R"({"equity_curve[+01]":2,"equity_curve[0]":1,"equity_curve[x]":0})", true,
       std::nullopt},
      {R"({"kind":"monotone_equity"})", R"({"equity_curve[+]":1,"equity_curve[18446744073709551616]":0,)"
                                        R"("xequity_curve[1]":0,"equity_curve[1]x":0})",
       false, "no equity_curve"},
      {R"({"kind":"monotone_equity"})", R"({"equity_curve[18446744073709551615]":1,"equity_curve[0]":2})", false,
       "equity_curve[18446744073709551615] < [0]"},
  };
  check_cases(cases);
}

TEST(CheckProperties, MaxDrawdownBoundsTheMagnitude) {
  const Case cases[] = {
      {R"(["max_drawdown_le", 10])", R"({"metrics":{"max_drawdown":12.5}})", false, std::nullopt},
      {R"(["max_drawdown_le", -10])", R"({"metrics":{"max_drawdown":12.5}})", false, std::nullopt},
      {R"(["max_drawdown_le", 12.5])", R"({"metrics":{"max_drawdown":12.5}})", true, std::nullopt},
      {R"(["max_drawdown_le", -20])", R"({"metrics":{"max_drawdown":12.5}})", true, std::nullopt},
      {R"(["max_drawdown_le", 5])", R"({"metrics":{"max_drawdown":-4}})", true, std::nullopt},
      {R"(["max_drawdown_le", 5])", R"({"metrics":{"max_drawdown":0}})", true, std::nullopt},
      {R"(["max_drawdown_le", 5])", R"({"metrics":{"max_drawdown":null}})", false, "missing: max_drawdown"},
      {R"(["max_drawdown_le", 5])", R"({"metrics":{}})", false, "missing: max_drawdown"},
  };
  check_cases(cases);
}

TEST(CheckProperties, Thresholds) {
  const Case cases[] = {
      {R"(["min_trades_ge", 2.5])", R"({"metrics":{"num_trades":3}})", true, std::nullopt},
      {R"(["min_trades_ge", 2.5])", R"({"metrics":{"num_trades":2}})", false, std::nullopt},
      {R"(["min_trades_ge", 0])", R"({"metrics":{}})", false, "missing: num_trades"},
      {R"(["sharpe_ge", 1])", R"({"metrics":{"sharpe":1}})", true, std::nullopt},
      {R"(["sharpe_ge", 1])", R"({"metrics":{"sharpe":null}})", false, "missing: sharpe"},
      {R"(["pnl_ge", 100])", R"({"metrics":{"pnl":99.99}})", false, std::nullopt},
      // The exact key comes before "metrics.{}".
      {R"(["pnl_ge", 100])", R"({"pnl":100,"metrics":{"pnl":0}})", true, std::nullopt},
  };
  check_cases(cases);
}

TEST(CheckProperties, FieldInRange) {
  const char* run = R"({"symbol":"X","metrics":{"sharpe":1.5},"trades":[{"pnl":2}],"fees_paid":3})";
  const Case cases[] = {
      {R"(["field_in_range", "sharpe", 1, 2])", run, true, std::nullopt},
      {R"(["field_in_range", "metrics.sharpe", 1.5, 1.5])", run, true, std::nullopt},
      {R"(["field_in_range", "sharpe", 2, 1])", run, false, std::nullopt},
      {R"(["field_in_range", "trades[0].pnl", 0, 2])", run, true, std::nullopt},
      {R"(["field_in_range", "trades[1].pnl", 0, 2])", run, false, "missing: trades[1].pnl"},
      {R"(["field_in_range", "symbol", 0, 2])", run, false, "missing: symbol"},
      {R"(["field_in_range", "fees_paid", 3.5, 4])", run, false, std::nullopt},
  };
  check_cases(cases);
}

TEST(CheckProperties, OneResultPerCheckInOrder) {
  EXPECT_TRUE(check_properties({}, parse_ok("{}")).empty());
  const std::vector<Property> list = {prop(R"(["pnl_ge", 1])"), prop(R"(["no_nan"])"), prop(R"(["pnl_ge", 1])")};
  auto results = check_properties(list, parse_ok(R"({"metrics":{"pnl":0}})"));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].property, list[0]);
  EXPECT_EQ(results[1].property, list[1]);
  EXPECT_TRUE(results[1].passed);
  EXPECT_EQ(results[0], results[2]);
}

// The checks that could never report on an engine result do so now.
TEST(CheckProperties, OnAnEngineRun) {
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + testing::CANDLES + "}"));
  ASSERT_TRUE(data.has_value());
  auto result = run_backtest(parse_ok(testing::STRATEGY), *data->find("d"));
  ASSERT_TRUE(result.has_value()) << result.error().display();
  const Case cases[] = {
      // equity 10001.2 at bar 2, 9998.4 at bar 3
      {R"(["monotone_equity"])", "", false, "equity_curve[3] < [2]"},
      // max_drawdown is about 0.028 percent
      {R"(["max_drawdown_le", 0.01])", "", false, std::nullopt},
      {R"(["max_drawdown_le", -0.05])", "", true, std::nullopt},
      {R"(["no_nan"])", "", true, std::nullopt},
      {R"(["min_trades_ge", 1])", "", true, std::nullopt},
      {R"(["pnl_ge", 0])", "", false, std::nullopt},
  };
  RunBuffers buffers;
  auto text = run_backtest_text(parse_ok(testing::STRATEGY), *data->find("d"), buffers);
  ASSERT_TRUE(text.has_value());
  for (const auto& c : cases) {
    const Property p = prop(c.property);
    auto r = check_properties(std::span(&p, 1), *result);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].passed, c.passed) << c.property;
    EXPECT_EQ(r[0].detail, c.detail) << c.property;
    EXPECT_EQ(check_properties_text(std::span(&p, 1), *text), r) << c.property;
  }
}

// Where a walk cannot tell two leaves' paths apart the checks read the full
// path map: the later leaf of a path wins, duplicate keys keep the last.
TEST(CheckProperties, SharedPathsFallBackToTheMap) {
  const Case cases[] = {
      // "metrics.pnl" is both a top-level key and a nested one: the key
      // "metrics.pnl" comes after "metrics" in byte order and wins
      {R"(["pnl_ge", 1])", R"({"metrics.pnl":5,"metrics":{"pnl":0}})", true, std::nullopt},
      {R"(["pnl_ge", 1])", R"({"metrics":{"pnl":0},"metrics.pnl":5})", true, std::nullopt},
      {R"(["pnl_ge", 1])", R"({"metrics":{"pnl":5},"metrics.pnl":0})", false, std::nullopt},
      {R"(["pnl_ge", 1])", R"({"metrics":{"pnl":0,"pnl":5}})", true, std::nullopt},
      {R"(["pnl_ge", 1])", R"({"":{"metrics":{"pnl":5}}})", true, std::nullopt},
      {R"(["no_nan"])", R"({"a.b":null,"a":{"a":null}})", false, "a.a"},
      {R"(["no_nan"])", R"({"x":{"y":null},"x":{"y":1}})", true, std::nullopt},
      {R"(["monotone_equity"])", R"({"equity":[{"equity":1},{"equity":3}],"equity[1]":{"equity":0}})", false,
       "equity_curve[1] < [0]"},
  };
  check_cases(cases);
}

// A non-finite number shadowed by a later number of the same path is gone.
TEST(CheckProperties, NoNaNSeesTheLaterOfTwoLeaves) {
  json::Value inner = json::Value::empty_object();
  inner.insert("b", json::Value::from_float(std::nan("")));
  json::Value result = json::Value::empty_object();
  result.insert("a", std::move(inner));
  result.insert("a.b", json::Value::from_float(1.0));
  const Property p = prop(R"(["no_nan"])");
  auto r = check_properties(std::span(&p, 1), result);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_TRUE(r[0].passed);
}

TEST(CheckPropertiesText, SyntaxFaultsAreErrors) {
  const Property p = prop(R"(["no_nan"])");
  for (const char* text : {R"({"a":)", R"({"a":1} x)", R"({"a":1e999})"}) {
    auto r = check_properties_text(std::span(&p, 1), text);
    EXPECT_FALSE(r.has_value()) << text;
  }
}

TEST(LookupMetric, ExactThenMetricsPrefix) {
  const Flattened map = {{"fees_paid", 1.0}, {"metrics.pnl", 2.0}, {"pnl", 3.0}, {"metrics.sharpe", 4.0}};
  EXPECT_EQ(lookup_metric(map, "pnl"), 3.0);
  EXPECT_EQ(lookup_metric(map, "sharpe"), 4.0);
  EXPECT_EQ(lookup_metric(map, "fees_paid"), 1.0);
  EXPECT_EQ(lookup_metric(map, "metrics.pnl"), 2.0);
  EXPECT_EQ(lookup_metric(map, "nothing"), std::nullopt);
}

}  // namespace
}  // namespace velmor::strategy_ci
