#include "strategy_ci/result_scan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/property_check.hpp"
#include "strategy_ci/runner.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace result_scan_test {

using testing::parse_ok;

std::vector<Property> props(std::initializer_list<const char*> texts) {
  std::vector<Property> out;
  for (const char* t : texts) {
    auto p = Property::from_value(parse_ok(t));
    EXPECT_TRUE(p.has_value()) << t;
    if (p) out.push_back(*p);
  }
  return out;
}

TEST(ResultScan, GivesUpWhereTwoLeavesCouldShareAPath) {
  struct Case {
    const char* text;
    bool tree;  // the parsed tree
    bool text_walk;
  };
  const Case cases[] = {
      {R"({"metrics":{"pnl":1},"equity":[{"time":1,"equity":2}],"s":"x","b":true,"n":null})", true, true},
      {"[1,[2,null]]", true, true},
      {"5", true, true},
      {R"({"":1})", false, false},
      {R"({"a.b":1})", false, false},
      {R"({"a[0]":1})", false, false},
      {R"({"a]":1})", false, false},
      {R"({"a":{"b":{"c.d":1}}})", false, false},
      // parse() keeps the last of repeated keys; the text has both
      {R"({"a":1,"a":2})", true, false},
      {R"({"a":{"x":1,"y":2,"x":3}})", true, false},
  };
  const auto checks = props({R"(["no_nan"])", R"(["pnl_ge", 0])"});
  ResultScan scan(checks);
  for (const Case& c : cases) {
    EXPECT_EQ(scan.scan(parse_ok(c.text)), c.tree) << c.text;
    EXPECT_EQ(scan.scan(std::string_view(c.text)), c.text_walk) << c.text;
  }
  // Keys out of order in a tree built by hand.
  json::Object unsorted;
  unsorted.emplace_back("b", json::Value::from_float(1.0));
  unsorted.emplace_back("a", json::Value::from_float(2.0));
  EXPECT_FALSE(scan.scan(json::Value(std::move(unsorted))));
  // Text that does not parse.
  for (const char* bad : {"", "{", R"({"a":1,})", R"({"a":nul})", "[1] 2", R"({"a":1e999})"})
    EXPECT_FALSE(scan.scan(std::string_view(bad))) << bad;
}

TEST(ResultScan, GathersWhatTheChecksRead) {
  const auto checks = props({R"(["pnl_ge", 0])", R"(["sharpe_ge", 0])", R"(["field_in_range", "equity[10].time", 0, 1])",
                             R"(["no_nan"])", R"(["monotone_equity"])", R"(["field_in_range", "x", 0, 1])"});
  std::string text = R"({"pnl":7,"metrics":{"pnl":1,"sharpe":2},"equity":[)";
  for (int i = 0; i < 12; ++i) {
    if (i > 0) text += ",";
    text += R"({"time":)" + std::to_string(100 + i) + R"(,"equity":)" + (i == 9 || i == 10 ? "null" : std::to_string(i)) + "}";
  }
  text += R"(],"equity_curve":[3,4],"x":null})";
  ResultScan scan(checks);
  for (int form = 0; form < 2; ++form) {
    ASSERT_TRUE(form == 0 ? scan.scan(parse_ok(text)) : scan.scan(std::string_view(text)));
    EXPECT_EQ(scan.metric(0), 7.0);  // the exact path first
    EXPECT_EQ(scan.metric(1), 2.0);  // then under "metrics."
    EXPECT_EQ(scan.metric(2), 110.0);
    EXPECT_EQ(scan.metric(5), std::nullopt);  // a null is no number
    // "equity[10].equity" comes before "equity[9].equity" and "x" in byte order
    EXPECT_EQ(scan.first_bad(), "equity[10].equity");
    ASSERT_EQ(scan.engine_curve().size(), 10u);
    EXPECT_EQ(scan.engine_curve()[8].index, 8u);
    EXPECT_EQ(scan.engine_curve()[9].index, 11u);
    ASSERT_EQ(scan.named_curve().size(), 2u);
    EXPECT_EQ(scan.named_curve()[1].value, 4.0);
  }
  // A second scan starts afresh.
  ASSERT_TRUE(scan.scan(std::string_view("{}")));
  EXPECT_EQ(scan.metric(0), std::nullopt);
  EXPECT_EQ(scan.first_bad(), std::nullopt);
  EXPECT_TRUE(scan.engine_curve().empty());
}

TEST(ResultScan, NonFiniteNumbersOfATreeAreBad) {
  json::Value v = json::Value::empty_object();
  v.insert("b", json::Value::from_float(-INFINITY));
  v.insert("c", json::Value());
  const auto checks = props({R"(["no_nan"])"});
  ResultScan scan(checks);
  ASSERT_TRUE(scan.scan(v));
  EXPECT_EQ(scan.first_bad(), "b");
}

// The walk agrees with the full path map, which a key with a dot forces
// (the extra key matches no check), and with the text walk.
TEST(ResultScan, AgreesWithThePathMap) {
  const auto checks = props({R"(["no_nan"])", R"(["monotone_equity"])", R"(["max_drawdown_le", 0.01])",
                             R"(["min_trades_ge", 1])", R"(["sharpe_ge", 0])", R"(["pnl_ge", 0])",
                             R"(["field_in_range", "trades[0].exit_price", 0, 1000])",
                             R"(["field_in_range", "equity[3].time", 0, 1])", R"(["field_in_range", "symbol", 0, 1])"});
  std::string datasets = R"({"d":)";
  datasets += testing::CANDLES;
  datasets += '}';
  auto data = DatasetMap::from_value(parse_ok(datasets));
  ASSERT_TRUE(data.has_value());
  RunBuffers buffers;
  auto engine_text = run_backtest_text(parse_ok(testing::STRATEGY), *data->find("d"), buffers);
  ASSERT_TRUE(engine_text.has_value());
  const std::string docs[] = {
      std::string(*engine_text),
      R"({"metrics":{"pnl":-1,"sharpe":null,"max_drawdown":0.001,"num_trades":0},"equity":[{"equity":2},{"equity":1}],)"
      R"("trades":[{"exit_price":null}],"equity_curve":[1,0.5],"symbol":3})",
      R"({"equity":[null,{"equity":5},{"time":1}],"pnl":null,"metrics":[]})",
  };
  for (const std::string& doc : docs) {
    json::Value tree = parse_ok(doc);
    const auto walked = check_properties(checks, tree);
    json::Value forced = tree;
    forced.insert("zz.z", json::Value::from_float(0.0));
    EXPECT_EQ(walked, check_properties(checks, forced)) << doc;
    auto from_text = check_properties_text(checks, doc);
    ASSERT_TRUE(from_text.has_value());
    EXPECT_EQ(*from_text, walked) << doc;
  }
}

TEST(ParseIndex, DecimalBelow2To64) {
  EXPECT_EQ(parse_index("0"), 0u);
  EXPECT_EQ(parse_index("+007"), 7u);
  EXPECT_EQ(parse_index("18446744073709551615"), 18446744073709551615u);
  for (const char* bad : {"", "+", "-1", "1x", "18446744073709551616", " 1"}) EXPECT_EQ(parse_index(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace velmor::strategy_ci
