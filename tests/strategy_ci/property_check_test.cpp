/*
 * Tests check_properties on run results given as JSON text, and checks that the same results come
 * out when a ResultScan is fed by diff_result's walk over that text. Each table row pairs a
 * property, in object or array form, with a result document, the expected pass flag and the
 * expected detail string. check_cases runs every row both ways. The cases cover nulls counted as
 * not-a-number, equity curves read from the engine's "equity" points or from a named
 * "equity_curve" array, metric thresholds, field ranges, result order, and an actual backtest on
 * fixture candles.
 */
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

// A property that fails to parse is reported as a test failure, and a default Property is returned
// so that the row's own expectations still run and fail.
Property prop(const char* json) {
  auto p = Property::from_value(parse_ok(json));
  EXPECT_TRUE(p.has_value()) << json;
  return p ? *p : Property{};
}

// One table row. detail is nullopt when the check gives no detail, which includes a plain numeric
// failure.
struct Case {
  const char* property;
  const char* result;
  bool passed;
  std::optional<std::string> detail;
};

// Each case on the result text, and heard by a comparison's walk of it:
// against nothing (every value extra) and against itself.
void check_cases(std::span<const Case> cases) {
  for (const auto& c : cases) {
    const Property p = prop(c.property);
    // std::span(&p, 1) views the single property as a one-element list, so exactly one result must
    // come back.
    auto results = check_properties(std::span(&p, 1), std::string_view(c.result));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].property, p);
    EXPECT_EQ(results[0].passed, c.passed) << c.property << " on " << c.result;
    EXPECT_EQ(results[0].detail, c.detail) << c.property << " on " << c.result;
    for (const std::string_view expected : {std::string_view("{}"), std::string_view(c.result)}) {
      ResultScan scan(std::span(&p, 1));
      // With "{}" as the expected side, every value of the result is extra; with the result
      // itself, every value matches. The empty ToleranceMap means zero tolerance. In both runs the
      // walk has to reach every value so the scan sees the whole result.
      diff_result(expected, c.result, ToleranceMap{}, scan);
      // finish() comes after the walk and before check_properties reads the scan's findings.
      scan.finish();
      // The whole result vector must equal the one from the text route: property, passed flag and
      // detail.
      EXPECT_EQ(check_properties(std::span(&p, 1), scan), results) << c.property << " against " << expected;
    }
  }
}

// A run result of the engine's shape, with a null where the engine could
// not write a number.
constexpr const char* RUN_WITH_NULLS =
    R"({"schema_version":1,"symbol":"X","metrics":{"pnl":5,"sharpe":null,"max_drawdown":2.5,"num_trades":1},)"
    R"("trades":[{"pnl":5,"reason":"end"}],"equity":[{"time":1,"equity":100},{"time":2,"equity":null},)"
    R"({"time":3,"equity":105}],"fees_paid":0.5,"initial_capital":10000.0})";

// RUN_WITH_NULLS holds two nulls, metrics.sharpe and equity[1].equity. The detail names
// equity[1].equity because it comes first in byte order, since 'e' < 'm'.
TEST(CheckProperties, NoNaNFailsOnNullValues) {
  const Case cases[] = {
      {R"({"kind":"no_nan"})", RUN_WITH_NULLS, false, "equity[1].equity"},
      {R"({"kind":"no_nan"})", R"({"metrics":{"sharpe":null,"pnl":1}})", false, "metrics.sharpe"},
      {R"({"kind":"no_nan"})", R"({"metrics":{"pnl":1,"sharpe":2},"symbol":"X","ok":true})", true, std::nullopt},
      {R"({"kind":"no_nan"})", "{}", true, std::nullopt},
  };
  check_cases(cases);
}

// The curve is taken from the "equity" array's "equity" members, in index order. A point that
// holds no number is left out, so RUN_WITH_NULLS reads 100 then 105 and passes. A fall of 5e-10
// from 100 is not counted as a fall. An empty array, or points that have no equity member, report
// "no equity_curve".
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

// A top-level "equity_curve" array of plain numbers is read directly. Here too a drop under 1e-9
// passes, while a drop of 0.5 at index 10 fails.
TEST(CheckProperties, MonotoneEquityKeepsTheNamedCurve) {
  const Case cases[] = {
      {R"({"kind":"monotone_equity"})", R"({"equity_curve":[1,1,1.0000000001,0.9999999995]})", true, std::nullopt},
      {R"({"kind":"monotone_equity"})", R"({"equity_curve":[1,2,3,4,5,6,7,8,9,10,9.5]})", false,
       "equity_curve[10] < [9]"},
  };
  check_cases(cases);
}

// The bound is compared with the drawdown's magnitude. Bounds of 10 and -10 both reject 12.5,
// while 12.5 and -20 accept it, and -4 passes a bound of 5. A failing number gives no detail; a
// null or absent metric fails with "missing: max_drawdown".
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

// Thresholds are inclusive: sharpe 1 passes sharpe_ge 1. Fractional bounds work as well: 3 trades
// pass 2.5 and 2 do not. A missing or null metric fails even against a bound of 0.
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

// The field may be a bare metric name or a full path. Bounds are inclusive and a reversed range
// fails. An absent path, or one that holds a string, reports "missing: " followed by the field as
// it was written.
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

// An empty list gives no results. Otherwise there is one result per property, in list order, and
// equal properties give equal results. no_nan passes here because the only value, pnl 0, is a
// number.
TEST(CheckProperties, OneResultPerCheckInOrder) {
  EXPECT_TRUE(check_properties({}, std::string_view("{}")).empty());
  const std::vector<Property> list = {prop(R"(["pnl_ge", 1])"), prop(R"(["no_nan"])"), prop(R"(["pnl_ge", 1])")};
  auto results = check_properties(list, std::string_view(R"({"metrics":{"pnl":0}})"));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].property, list[0]);
  EXPECT_EQ(results[1].property, list[1]);
  EXPECT_TRUE(results[1].passed);
  EXPECT_EQ(results[0], results[2]);
}

// The checks that could never report on an engine result do so now.
TEST(CheckProperties, OnAnEngineRun) {
  // The dataset map is read from an object whose single key, d, holds the fixture candles.
  auto data = DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + testing::CANDLES + "}"));
  ASSERT_TRUE(data.has_value());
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
  // The fixture strategy runs on the "d" candles. Each property is checked on the resulting text
  // directly, without the scan route that check_cases uses.
  auto text = run_backtest_text(parse_ok(testing::STRATEGY), *data->find("d"), buffers);
  ASSERT_TRUE(text.has_value());
  for (const auto& c : cases) {
    const Property p = prop(c.property);
    auto r = check_properties(std::span(&p, 1), *text);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].passed, c.passed) << c.property;
    EXPECT_EQ(r[0].detail, c.detail) << c.property;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
