#include "strategy_ci/metric_compare.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "strategy_ci/tolerance.hpp"
#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace metric_compare_test {

using testing::parse_ok;

TEST(Round8Settled, IsAFixedPointOfRound8) {
  struct Case {
    double x, settled;
  } cases[] = {
      {40119084.356920905, 40119084.35692092},  // round8 gives ...913, then ...92
      {37093387.15495142, 37093387.15495143},
      {0.30000000000000004, 0.3},
      {-1e-9, -0.0},
      {2.5e-8, 3e-8},
      {1e301, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    const double s = round8_settled(c.x);
    EXPECT_EQ(s, c.settled) << c.x;
    EXPECT_EQ(std::signbit(s), std::signbit(c.settled)) << c.x;
    EXPECT_EQ(round8(s), s) << c.x;
    EXPECT_EQ(round8_settled(round8(c.x)), s) << c.x;  // the blessed value settles the same way
  }
  EXPECT_NE(round8(40119084.356920905), round8(round8(40119084.356920905)));
  EXPECT_TRUE(std::isnan(round8_settled(std::nan(""))));
}

ToleranceMap tolerances(const char* text) { return *read_tolerances(parse_ok(text)); }

TEST(ResolveTolerance, RulesInOrder) {
  const auto patterns = tolerances(
      R"({"trades[*].pnl":["abs",2],"trades[*]":["abs",1],"sharpe":["abs",3],"metrics.sharpe":["abs",4],)"
      R"("*":["abs",5],"a.b[*]":["abs",6],"a[*]":["abs",7],"[*]":["abs",8],"trades[0].pnl":["rel",9]})");
  struct Case {
    const char* path;
    Tolerance want;
  } cases[] = {
      {"metrics.sharpe", {Tolerance::Kind::Abs, 4}},
      {"sharpe", {Tolerance::Kind::Abs, 3}},
      {"trades[0].pnl", {Tolerance::Kind::Rel, 9}},  // exact beats every pattern
      {"trades[1].pnl", {Tolerance::Kind::Abs, 1}},  // equal prefixes: first in key order
      {"trades", {Tolerance::Kind::Abs, 1}},         // the prefix itself
      {"tradesX[0]", {Tolerance::Kind::Abs, 5}},     // prefix not followed by "["
      {"trades.x", {Tolerance::Kind::Abs, 5}},
      {"a.b[2].c", {Tolerance::Kind::Abs, 6}},       // the longest prefix wins
      {"a[0]", {Tolerance::Kind::Abs, 7}},
      {"[3]", {Tolerance::Kind::Abs, 8}},
      {"metrics.pnl", {Tolerance::Kind::Abs, 5}},
      {"a.b[1][2].c", {Tolerance::Kind::Abs, 6}},    // each "[" is a place a prefix may end
      {"a.b", {Tolerance::Kind::Abs, 6}},
      {"a.", {Tolerance::Kind::Abs, 5}},
      {"*", {Tolerance::Kind::Abs, 5}},              // the key "*" matched exactly
      {"", {Tolerance::Kind::Abs, 8}},               // the empty prefix of "[*]" itself
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_tolerance(patterns, c.path), c.want) << c.path;
  EXPECT_EQ(resolve_tolerance({}, "metrics.pnl"), (Tolerance{Tolerance::Kind::Abs, 0.0}));
  EXPECT_EQ(resolve_tolerance(tolerances(R"({"[*]":["abs",1],"*":["abs",2]})"), "metrics.pnl"),
            (Tolerance{Tolerance::Kind::Abs, 2}));
}

TEST(CompareMetric, WorkedCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const Tolerance zero{Tolerance::Kind::Abs, 0.0};
  struct Case {
    double e, a;
    Tolerance t;
    bool pass;
  } cases[] = {
      {1.0, 1.5, {Tolerance::Kind::Abs, 0.5}, true},
      {1.0, 1.50000001, {Tolerance::Kind::Abs, 0.5}, false},
      {100.0, 109.0, {Tolerance::Kind::Rel, 0.1}, true},
      {100.0, 112.0, {Tolerance::Kind::Rel, 0.1}, false},
      {0.5, 0.61, {Tolerance::Kind::Rel, 0.1}, false},  // the scale is at least 1
      {0.5, 0.61, {Tolerance::Kind::Rel, 0.11}, true},
      {1.0, 1.01, {Tolerance::Kind::Abs, 0.01}, false},  // 0.010000000000000009 apart
      {2.0, 2.0, {Tolerance::Kind::Abs, -1e-9}, false},
      {0.123456784, 0.123456776, zero, true},
      {3.0, 3.0, zero, true},
      {1e301, 1e301, zero, true},  // both infinite
      {1e301, 1.0, zero, false},
      {1e301, -1e301, zero, false},
      {nan, nan, {Tolerance::Kind::Abs, inf}, false},
      {1.0, nan, {Tolerance::Kind::Abs, inf}, false},
      // blessed once, compared with the unchanged run
      {round8(40119084.356920905), 40119084.356920905, zero, true},
      {round8(37093387.15495142), 37093387.15495142, zero, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_metric(c.e, c.a, c.t), c.pass) << c.e << " vs " << c.a;
    // The index's own comparison, which skips the lookup for equal values.
    const ToleranceMap map = {{"*", c.t}};
    EXPECT_EQ(ToleranceIndex(map).passes(c.e, c.a, "x"), c.pass) << c.e << " vs " << c.a;
  }
  // One negative tolerance anywhere in the map: equal values still look theirs up.
  const ToleranceMap negative = tolerances(R"({"a":["abs",-1],"*":["abs",0]})");
  const ToleranceIndex index(negative);
  EXPECT_FALSE(index.passes(2.0, 2.0, "a"));
  EXPECT_TRUE(index.passes(2.0, 2.0, "b"));
  EXPECT_FALSE(index.passes(2.0, 2.5, "b"));
}

}  // namespace
}  // namespace velmor::strategy_ci
