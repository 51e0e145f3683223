/*
 * Tests the scan that gathers what property checks read from a result text in a single TextWalk
 * pass: per-check metric values, first_bad, and two curves of points. Checks are built from array
 * texts by props, and each document is walked once by scan_text. The findings are then compared
 * either with values worked out by hand or with reference::map_findings over the parsed tree.
 * Findings are read only after finish, which scan_text calls right after the walk.
 */
#include "strategy_ci/result_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/text_walk.hpp"
#include "strategy_ci/runner.hpp"
#include "reference.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace result_scan_test {

using testing::parse_ok;

// Parses each text into a Property. A text that fails is recorded as a test failure and left out,
// so the vector can be shorter than the list and later indexes would shift.
std::vector<Property> props(std::initializer_list<const char*> texts) {
  std::vector<Property> out;
  for (const char* t : texts) {
    auto p = Property::from_value(parse_ok(t));
    EXPECT_TRUE(p.has_value()) << t;
    if (p) out.push_back(*p);
  }
  return out;
}

// The scan as the one walk of a text leaves it.
void scan_text(ResultScan& scan, std::string_view text) {
  TextWalk walk(text);
  walk.walk(walk.root(), scan);
  // The walk alone does not complete the findings; every use of the scan here reads them only
  // after finish.
  scan.finish();
}

TEST(ResultScan, GathersWhatTheChecksRead) {
  const auto checks = props({R"(["pnl_ge", 0])", R"(["sharpe_ge", 0])", R"(["field_in_range", "equity[10].time", 0, 1])",
                             R"(["no_nan"])", R"(["monotone_equity"])", R"(["field_in_range", "x", 0, 1])"});
  // Top-level pnl 7 and metrics.pnl 1 both exist, so metric(0) shows which path wins. The loop
  // adds 12 equity points with times 100 to 111, and points 9 and 10 get a null equity.
  std::string text = R"({"pnl":7,"metrics":{"pnl":1,"sharpe":2},"equity":[)";
  for (int i = 0; i < 12; ++i) {
    if (i > 0) text += ",";
    text += R"({"time":)" + std::to_string(100 + i) + R"(,"equity":)" + (i == 9 || i == 10 ? "null" : std::to_string(i)) + "}";
  }
  text += R"(],"equity_curve":[3,4],"x":null})";
  {
    ResultScan scan(checks);
    scan_text(scan, text);
    EXPECT_EQ(scan.metric(0), 7.0);  // the exact path first
    EXPECT_EQ(scan.metric(1), 2.0);  // then under "metrics."
    // equity[10].time is 100 + 10 = 110.
    EXPECT_EQ(scan.metric(2), 110.0);
    EXPECT_EQ(scan.metric(5), std::nullopt);  // a null is no number
    // "equity[10].equity" comes before "equity[9].equity" and "x" in byte order
    EXPECT_EQ(scan.first_bad(), "equity[10].equity");
    // Twelve points minus the two null equities leave 10 entries, and each keeps its source index,
    // so entry 9 carries index 11.
    ASSERT_EQ(scan.engine_curve().size(), 10u);
    EXPECT_EQ(scan.engine_curve()[8].index, 8u);
    EXPECT_EQ(scan.engine_curve()[9].index, 11u);
    // The equity_curve array [3,4] is read as the named curve, in order.
    ASSERT_EQ(scan.named_curve().size(), 2u);
    EXPECT_EQ(scan.named_curve()[1].value, 4.0);
  }
}

// The scan's findings against the same read from the full path map, on the
// engine's results and on documents of its shape.
TEST(ResultScan, AgreesWithThePathMap) {
  // Metrics are compared from index 2 on, so no_nan and monotone_equity are judged only through
  // first_bad and the curves.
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
  // Besides the engine's own output, one document holds nulls, zero trades, falling equity and a
  // number where symbol is expected. Another breaks the shape outright: a null equity entry, an
  // entry with only time, and metrics as an array.
  const std::string docs[] = {
      std::string(*engine_text),
      R"({"metrics":{"pnl":-1,"sharpe":null,"max_drawdown":0.001,"num_trades":0},"equity":[{"equity":2},{"equity":1}],)"
      R"("trades":[{"exit_price":null}],"equity_curve":[1,0.5],"symbol":3})",
      R"({"equity":[null,{"equity":5},{"time":1}],"pnl":null,"metrics":[]})",
  };
  for (const std::string& doc : docs) {
    ResultScan scan(checks);
    scan_text(scan, doc);
    const reference::MapFindings want = reference::map_findings(checks, parse_ok(doc));
    for (std::size_t i = 2; i < checks.size(); ++i) EXPECT_EQ(scan.metric(i), want.metrics[i]) << doc;
    EXPECT_EQ(scan.first_bad(), want.first_bad) << doc;
    // Curve points match on index and value alone; ranges::equal also fails when the lengths
    // differ.
    const auto same = [](const std::vector<CurvePoint>& a, const std::vector<CurvePoint>& b) {
      return std::ranges::equal(a, b, [](const CurvePoint& x, const CurvePoint& y) {
        return x.index == y.index && x.value == y.value;
      });
    };
    EXPECT_TRUE(same(scan.engine_curve(), want.engine)) << doc;
    EXPECT_TRUE(same(scan.named_curve(), want.named)) << doc;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
