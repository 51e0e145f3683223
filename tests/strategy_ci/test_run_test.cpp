/*
 * Tests diffing a run's result against an expected result, how TestResult is written as JSON, and
 * run_test end to end. diff_text feeds two texts and a tolerance map to diff_result and joins the
 * written entries. The Suite fixture provides dataset "d" and builds tests on the shared strategy.
 * The run tests go from a bare run to bless_text, read its output back as a test with an
 * expectation, then cover property and fuzz failures and error texts.
 */
#include "strategy_ci/test_run.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.hpp"
#include "json/writer.hpp"
#include "strategy_ci/bless.hpp"
#include "strategy_ci/result_diff.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace test_run_test {

using testing::parse_ok;

std::string diff_text(const char* expected, const char* actual, const char* tolerances = "{}") {
  std::string out;
  ResultScan scan({});
  // read_tolerances is dereferenced directly, so each case's tolerance text must be a valid map.
  for (const DiffEntry& e : diff_result(expected, actual, *read_tolerances(parse_ok(tolerances)), scan))
    e.write_json(out);
  // Entries are joined with no separator, so an empty string means no differences at all.
  return out;
}

// Keys only in actual are "extra", and non-numeric or null fields make no entry. 3 equals 3.0.
// Entries follow path byte order (trades[10] before trades[2]). Equal 1e301 values are not
// reported, but an expected 1e301 is written as null. Tolerance keys are full paths:
// "metrics.sharpe" with rel 0.1 covers 1.0 against 1.05, while "sharpe" matches nothing.
TEST(DiffResult, KindsOrderAndWrittenValues) {
  struct Case {
    const char* expected;
    const char* actual;
    const char* tolerances;
    const char* diff;
  } cases[] = {
      {R"({"metrics":{"sharpe":1.2}})", R"({"metrics":{"sharpe":1.2,"pnl":5},"symbol":"X","fees_paid":null})", "{}",
       R"({"field":"metrics.pnl","actual":5.0,"within_tolerance":false,"kind":"extra"})"},
      {R"({"metrics":{"num_trades":3}})", R"({"metrics":{"num_trades":3.0}})", "{}", ""},
      {R"({"trades":[{"pnl":1}, {}, {"pnl":2}, {}, {}, {}, {}, {}, {}, {}, {"pnl":3}]})",
       R"({"trades":[{"pnl":1}, {}, {"pnl":2.5}, {}, {}, {}, {}, {}, {}, {}, {"pnl":4}]})", "{}",
       R"({"field":"trades[10].pnl","expected":3.0,"actual":4.0,"within_tolerance":false,"kind":"mismatch"})"
       R"({"field":"trades[2].pnl","expected":2.0,"actual":2.5,"within_tolerance":false,"kind":"mismatch"})"},
      {R"({"equity":[{"time":1,"equity":2}]})", R"({"equity":[{"time":1}]})", "{}",
       R"({"field":"equity[0].equity","expected":2.0,"within_tolerance":false,"kind":"missing"})"},
      {R"({"a":1e301,"b":1e301,"c":0.30000000000000004})", R"({"a":1e301,"b":1.0,"c":0.35})", "{}",
       R"({"field":"b","expected":null,"actual":1.0,"within_tolerance":false,"kind":"mismatch"})"
       R"({"field":"c","expected":0.3,"actual":0.35,"within_tolerance":false,"kind":"mismatch"})"},
      {R"({"metrics":{"sharpe":1.0,"pnl":1.0}})", R"({"metrics":{"sharpe":1.05,"pnl":1.05}})",
       R"({"metrics.sharpe":["rel",0.1],"sharpe":["abs",1]})",
       R"({"field":"metrics.pnl","expected":1.0,"actual":1.05,"within_tolerance":false,"kind":"mismatch"})"},
      // the written values are rounded once, the comparison settles them
      {"[40119084.35692091]", "[40119084.356920905]", "{}", ""},
      {"[40119084.35692091]", "[40119084.35692]", "{}",
       R"({"field":"[0]","expected":40119084.35692092,"actual":40119084.35692,"within_tolerance":false,"kind":"mismatch"})"},
  };
  for (const auto& c : cases) EXPECT_EQ(diff_text(c.expected, c.actual, c.tolerances), c.diff) << c.expected;
}

// Fields come in a fixed order, a property is written in tagged form with its value as a float,
// and detail is left out when it is nullopt. A fuzz failure holds a pointer to its Property, so
// no_nan must live until writing ends.
TEST(TestResult, WriteJson) {
  TestResult r;
  r.id = "t\"1";
  r.passed = false;
  r.diff.push_back({"metrics.sharpe", 1.25, 1.5, false, DiffKind::Mismatch});
  r.property_results.push_back({*Property::from_value(parse_ok(R"(["pnl_ge",1])")), true, std::nullopt});
  r.property_results.push_back({*Property::from_value(parse_ok(R"({"kind":"monotone_equity"})")), false, "no equity_curve"});
  const Property no_nan = *Property::from_value(parse_ok(R"({"kind":"no_nan"})"));
  r.fuzz_failures.push_back({3, &no_nan, "metrics.sharpe"});
  std::string out;
  r.write_json(out);
  EXPECT_EQ(out,
            R"({"id":"t\"1","passed":false,"diff":[{"field":"metrics.sharpe","expected":1.25,"actual":1.5,)"
            R"("within_tolerance":false,"kind":"mismatch"}],"property_results":[{"property":{"kind":"pnl_ge",)"
            R"("value":1.0},"passed":true},{"property":{"kind":"monotone_equity"},"passed":false,)"
            R"("detail":"no equity_curve"}],"fuzz_failures":[{"run":3,"property":{"kind":"no_nan"},)"
            R"("detail":"metrics.sharpe"}]})");
  // With only id and error set, passed still writes false and the three arrays are written empty.
  TestResult e;
  e.id = "t2";
  e.error = "data error: missing dataset: d9";
  out.clear();
  e.write_json(out);
  EXPECT_EQ(out,
            R"({"id":"t2","passed":false,"error":"data error: missing dataset: d9","diff":[],)"
            R"("property_results":[],"fuzz_failures":[]})");
}

struct Suite {
  // Each test gets its own fixture, with data read once and shared by every run_test call in that
  // test.
  DatasetMap data = *DatasetMap::from_value(parse_ok(std::string(R"({"d":)") + testing::CANDLES + "}"));
  StrategyTest test(const std::string& extra) {
    const std::string text = std::string(R"({"id":"t","dataset_ref":"d","strategy":)") + testing::STRATEGY + extra + "}";
    return *StrategyTest::from_value(parse_ok(text));
  }
};

TEST(RunTest, BlessedTestPassesAgainstItsOwnRun) {
  Suite s;
  const StrategyTest plain = s.test("");
  // A test with no expectation, checks or fuzz plan has nothing to fail on.
  auto bare = run_test(plain, s.data);
  ASSERT_TRUE(bare.has_value()) << bare.error().display();
  EXPECT_TRUE(bare->passed);  // no expectation, no checks, no plan
  EXPECT_TRUE(bare->diff.empty());

  auto text = bless_text(plain, s.data);
  ASSERT_TRUE(text.has_value());
  // The expectation as a tree (a test in positional form) and as text.
  StrategyTest blessed = *StrategyTest::from_value(parse_ok(*text));
  ASSERT_TRUE(blessed.expected.has_value());
  const std::string expected = json::to_json(*blessed.expected);
  // Form 0 compares against the expectation as a tree. Form 1 drops the tree and supplies the same
  // expectation as text. Both must pass with an empty diff.
  for (int form = 0; form < 2; ++form) {
    if (form == 1) {
      blessed.expected.reset();
      blessed.expected_text = expected;
    }
    auto again = run_test(blessed, s.data);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->passed) << form;
    EXPECT_TRUE(again->diff.empty()) << form;
    EXPECT_EQ(again->id, "t");
  }
}

TEST(RunTest, FailingChecksOnTheBaseAndEveryFuzzRun) {
  Suite s;
  const StrategyTest t = s.test(
      R"(,"property_checks":[["pnl_ge",-1e12],["min_trades_ge",50]],)"
      R"("fuzz":{"seed":42,"runs":2,"perturbation":{"kind":"gap_shock","amount":0.01}})");
  // pnl_ge -1e12 passes on the base run and min_trades_ge 50 fails. Each of the two fuzz runs
  // (indexes 0 and 1) adds one failure.
  auto r = run_test(t, s.data);
  ASSERT_TRUE(r.has_value()) << r.error().display();
  EXPECT_FALSE(r->passed);
  ASSERT_EQ(r->property_results.size(), 2u);
  EXPECT_TRUE(r->property_results[0].passed);
  EXPECT_FALSE(r->property_results[1].passed);
  ASSERT_EQ(r->fuzz_failures.size(), 2u);
  EXPECT_EQ(r->fuzz_failures[0].run, 0u);
  EXPECT_EQ(r->fuzz_failures[1].run, 1u);
  // The failure points at the check inside t rather than a copy, so t must outlive r.
  EXPECT_EQ(r->fuzz_failures[1].property, &t.property_checks[1]);
}

TEST(RunTest, Errors) {
  Suite s;
  struct Case {
    std::string extra;
    const char* error;
  } cases[] = {
      {R"(,"dataset_ref":"d9")", "data error: missing dataset: d9"},
      {R"(,"fuzz":[1,1,["jitter",-1]])", "bad spec: fuzz amount -1.0 out of range, expected at least 0 with twice it finite"},
  };
  for (const auto& c : cases) {
    auto r = run_test(s.test(c.extra), s.data);
    ASSERT_FALSE(r.has_value()) << c.extra;
    EXPECT_EQ(r.error().display(), c.error);
  }
  // A failing base run reports its own error before the plan is looked at.
  auto r = run_test(*StrategyTest::from_value(parse_ok(R"(["t",null,"d",null,{},[],[1,1,["jitter",-1]]])")), s.data);
  ASSERT_FALSE(r.has_value());
  EXPECT_TRUE(r.error().display().starts_with("backtest error: invalid strategy spec")) << r.error().display();
}

}  // namespace
}  // namespace velmor::strategy_ci
