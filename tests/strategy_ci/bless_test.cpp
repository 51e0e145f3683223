/*
 * Tests two parts of blessing. write_rounded rewrites JSON text so that every number becomes a
 * rounded float and object keys come out in byte order. bless_text fails with a data error when a
 * test names a dataset that the map lacks.
 */
#include "strategy_ci/bless.hpp"

#include <gtest/gtest.h>

#include <string>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace bless_test {

using testing::parse_ok;

// Each case pairs an input with the exact text expected. 0.30000000000000004 becomes 0.3, integers
// gain ".0", -0.000000001 rounds to -0.0, and "metrics" moves ahead of "schema_version". Strings,
// booleans, null and empty arrays pass through unchanged.
TEST(WriteRounded, EveryNumberBecomesARoundedFloat) {
  struct Case {
    const char* json;
    const char* written;
  } cases[] = {
      {R"({"schema_version":1,"symbol":"X","metrics":{"num_trades":3,"sharpe":null,"pnl":0.30000000000000004}})",
       R"({"metrics":{"num_trades":3.0,"pnl":0.3,"sharpe":null},"schema_version":1.0,"symbol":"X"})"},
      {"[1700000000000, 1700000120000, -0.000000001, true]", "[1700000000000.0,1700000120000.0002,-0.0,true]"},
      // round8 overflows for the first two: they are kept in their own form.
      {"[2e300, -1e301, 18446744073709551615]", "[2e+300,-1e+301,1.8446744073709552e+19]"},
      {"[]", "[]"},
      {"\"s\"", "\"s\""},
  };
  for (const auto& c : cases) {
    std::string out;
    write_rounded(out, c.json);
    EXPECT_EQ(out, c.written) << c.json;
  }
}

TEST(Bless, UnknownDatasetIsADataError) {
  // The positional form gives id "t", strategy {} and dataset_ref "d9". The map holds only "d", so
  // the lookup fails and nothing is run.
  auto test = StrategyTest::from_value(parse_ok(R"(["t", {}, "d9"])"));
  ASSERT_TRUE(test.has_value());
  auto data = DatasetMap::from_value(parse_ok(R"({"d":[]})"));
  ASSERT_TRUE(data.has_value());
  auto blessed = bless_text(*test, *data);
  ASSERT_FALSE(blessed.has_value());
  EXPECT_EQ(blessed.error().display(), "data error: missing dataset: d9");
}

}  // namespace
}  // namespace velmor::strategy_ci
