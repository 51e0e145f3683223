/*
 * Tests the reference helpers and round8. flatten_value turns a JSON tree into a byte-ordered map
 * from path to number, with dotted keys and bracketed indexes. collect_null_paths gathers the
 * paths that hold null. round8 is checked against worked values, including overflow, negative zero
 * and NaN.
 */
#include "strategy_ci/tolerance.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reference.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace tolerance_test {

using reference::collect_null_paths;
using reference::Flattened;
using reference::flatten_value;
using testing::parse_ok;

// The reference path map that the comparison and the checks are held to.
TEST(FlattenValue, PathsOfNumbersOnly) {
  // Only numbers survive, and strings, booleans, nulls and empty containers add nothing. An index
  // adds a bracket with no dot, and a top-level scalar has the empty path. 18446744073709551615
  // becomes the nearest double. An empty key adds no segment, so {"":{"x":1}} yields "x".
  struct Case {
    const char* json;
    Flattened expected;
  } cases[] = {
      {R"({"metrics":{"pnl":5,"sharpe":null},"trades":[{"pnl":1.5,"reason":"end"}],"symbol":"X"})",
       {{"metrics.pnl", 5.0}, {"trades[0].pnl", 1.5}}},
      {"[1, [2]]", {{"[0]", 1.0}, {"[1][0]", 2.0}}},
      // "a.b" sorts after "a": its value is visited later and wins.
      {R"({"a.b":1,"a":{"b":2}})", {{"a.b", 1.0}}},
      {"7", {{"", 7.0}}},
      {R"({"a":[],"b":{},"c":true,"d":"s"})", {}},
      {R"({"n":-3,"big":18446744073709551615})", {{"big", 18446744073709551615.0}, {"n", -3.0}}},
      {R"({"":{"x":1}})", {{"x", 1.0}}},
  };
  for (const auto& c : cases) {
    Flattened out;
    flatten_value(parse_ok(c.json), "", out);
    EXPECT_EQ(out, c.expected) << c.json;
  }
}

TEST(FlattenValue, PrefixAndIndexOrder) {
  Flattened out;
  auto v = parse_ok("[0,1,2,3,4,5,6,7,8,9,10]");
  // The prefix starts every path, and indexes follow it with no dot.
  flatten_value(v, "x", out);
  ASSERT_EQ(out.size(), 11u);
  // Byte order of the paths, not index order.
  EXPECT_EQ(out.begin()->first, "x[0]");
  EXPECT_EQ(std::next(out.begin())->first, "x[10]");
  EXPECT_EQ(out.at("x[10]"), 10.0);
}

TEST(CollectNullPaths, NamesEveryNull) {
  std::set<std::string, std::less<>> nulls;
  // Nulls are found at any depth, including inside objects held in arrays, and numbers and strings
  // are skipped.
  collect_null_paths(parse_ok(R"({"metrics":{"sharpe":null},"equity":[{"equity":null,"time":1}],"s":"x"})"), "",
                     nulls);
  EXPECT_EQ(nulls, (std::set<std::string, std::less<>>{"equity[0].equity", "metrics.sharpe"}));
}

// Halves round away from zero at the eighth decimal (2.5e-8 gives 3e-8). 1e301 times 1e8 exceeds
// the largest double, giving infinity. 1700000120000.0 comes back as 1700000120000.0002, because
// dividing the product back is not exact. -1e-9 gives a zero that keeps its sign, and NaN stays
// NaN.
TEST(Round8, WorkedValues) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x, expected;
  } cases[] = {
      {37093387.15495142, 37093387.15495143},  // product ...42.5 rounds away from zero
      {2.5e-8, 3e-8},
      {-2.5e-8, -3e-8},
      {0.30000000000000004, 0.3},
      {1e301, inf},
      {-1e301, -inf},
      {1700000000000.0, 1700000000000.0},
      {1700000120000.0, 1700000120000.0002},
      {0.123456784, 0.12345678},
      {0.123456776, 0.12345678},
  };
  for (const auto& c : cases) EXPECT_EQ(round8(c.x), c.expected) << c.x;
  const double neg_zero = round8(-1e-9);
  EXPECT_EQ(neg_zero, 0.0);
  EXPECT_TRUE(std::signbit(neg_zero));
  EXPECT_TRUE(std::isnan(round8(std::nan(""))));
}

}  // namespace
}  // namespace velmor::strategy_ci
