/*
 * Tests run_suite, which runs a list of StrategyTests against a DatasetMap and gathers a
 * SuiteResult of per-test results with passed and failed counts. Helpers build test lists as JSON
 * text and wrap them in a command envelope whose data holds one dataset, "d", from the shared
 * candle fixture. The cases check ordering by id, that a test's own error is kept in its result
 * instead of ending the suite, and that the pooled run writes the same bytes as a serial run.
 */
#include "strategy_ci/suite.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine_fixture.hpp"
#include "strategy_ci/envelope.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace suite_test {

using testing::parse_ok;

// Goes through CommandParts::read and SuiteEnvelope::from_parts, the same path a whole command
// takes, so tests and data arrive exactly as in a real request.
SuiteEnvelope envelope(const std::string& tests) {
  auto parts = CommandParts::read(R"({"tests":)" + tests + R"(,"data":{"d":)" + testing::CANDLES + "}}");
  EXPECT_TRUE(parts.has_value());
  auto env = SuiteEnvelope::from_parts(std::move(*parts));
  EXPECT_TRUE(env.has_value());
  return std::move(*env);
}

// extra is spliced just before the closing brace, so it must begin with a comma.
std::string test(const std::string& id, const std::string& dataset, const std::string& extra = "") {
  return std::string(R"({"id":")") + id + R"(","dataset_ref":")" + dataset + R"(","strategy":)" + testing::STRATEGY +
         extra + "}";
}

std::string list(std::initializer_list<std::string> tests) {
  std::string out = "[";
  for (const std::string& t : tests) {
    // A size above 1 means something already follows "[", so a separator is needed.
    if (out.size() > 1) out += ",";
    out += t;
  }
  out += "]";
  return out;
}

TEST(RunSuite, EmptySuite) {
  EXPECT_EQ(run_suite({}, DatasetMap{}).to_json(), R"({"results":[],"passed":0,"failed":0})");
}

TEST(RunSuite, SortedByIdWithFailuresInTheirOwnResult) {
  const auto env = envelope(list({test("b", "d"), test("t2", "d9"), test("a", "d"),
                                  test("b", "d", R"(,"property_checks":[["min_trades_ge",99]])")}));
  // Expected order is a, b, b, t2, since "t2" sorts after "b". Passed: a and the first b. Failed:
  // the second b (min_trades_ge 99) and t2, whose dataset d9 does not exist.
  const SuiteResult r = run_suite(env.tests, env.data);
  ASSERT_EQ(r.results.size(), 4u);
  EXPECT_EQ(r.results[0].id, "a");
  EXPECT_EQ(r.results[1].id, "b");
  EXPECT_TRUE(r.results[1].passed);  // the first "b" given stays first
  EXPECT_EQ(r.results[2].id, "b");
  EXPECT_FALSE(r.results[2].passed);
  EXPECT_EQ(r.passed, 2u);
  EXPECT_EQ(r.failed, 2u);
  std::string t2;
  r.results[3].write_json(t2);
  EXPECT_EQ(t2,
            R"({"id":"t2","passed":false,"error":"data error: missing dataset: d9","diff":[],)"
            R"("property_results":[],"fuzz_failures":[]})");
  EXPECT_TRUE(r.to_json().ends_with(R"(],"passed":2,"failed":2})"));
}

std::string decimal(int v) {
  char buf[16];
  // 16 bytes hold any int, which needs at most 11 characters with its sign.
  return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// Ids t23 down to t0 arrive in reverse, and byte order puts "t10" before "t2", so sorting has real
// work. The reference run covers the whole range in one serial chunk, then stable-sorts and counts
// the same way. Three pooled runs must match it byte for byte.
TEST(RunSuite, SameResponseAsRunningTheTestsOneByOne) {
  std::string tests = "[";
  for (int i = 0; i < 24; ++i) {
    if (i > 0) tests += ",";
    std::string id = "t";
    id += decimal(23 - i);
    std::string extra = R"(,"property_checks":[["pnl_ge",0]],"fuzz":{"seed":)";
    extra += decimal(i);
    extra += R"(,"runs":3,"perturbation":{"kind":"jitter","amount":0.02}})";
    tests += test(id, "d", extra);
  }
  tests += "]";
  const auto env = envelope(tests);
  SuiteResult serial;
  serial.results.resize(env.tests.size());
  run_suite_chunk(env.tests, env.data, 0, env.tests.size(), serial.results);
  std::ranges::stable_sort(serial.results, [](const TestResult& a, const TestResult& b) { return a.id < b.id; });
  for (const auto& x : serial.results) (x.passed ? serial.passed : serial.failed) += 1;
  const std::string want = serial.to_json();
  for (int round = 0; round < 3; ++round) EXPECT_EQ(run_suite(env.tests, env.data).to_json(), want);
}

}  // namespace
}  // namespace velmor::strategy_ci
