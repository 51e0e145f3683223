/*
 * Tests how a StrategyTest is read from a JSON tree and written back with to_json. The tree can be
 * a keyed object or a positional array. Each case goes from text through parse_ok to
 * StrategyTest::from_value. The cases cover the defaults for absent optional fields, the exact
 * error text for bad input, and a full write-then-read round trip that must give an equal value.
 */
#include "strategy_ci/strategy_test.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace strategy_test_test {

using testing::parse_ok;

// parse_ok records a gtest failure for malformed text and returns a default Value, so a broken
// fixture shows up as a parse failure as well as whatever from_value makes of that value.
std::expected<StrategyTest, json::Error> read(const char* text) { return StrategyTest::from_value(parse_ok(text)); }

TEST(StrategyTest, ReadsWithDefaults) {
  // Five forms must read the same. They are the minimal object, explicit nulls for expected and
  // fuzz plus an unknown "cmd" key (ignored), the three-element positional array, the full
  // seven-element array with null or empty placeholders, and a repeated "id" where the later "t1"
  // wins.
  for (const char* text : {R"({"id":"t1","strategy":{},"dataset_ref":"d1"})",
                           R"({"id":"t1","strategy":{},"dataset_ref":"d1","expected":null,"fuzz":null,"cmd":5})",
                           R"(["t1", {}, "d1"])", R"(["t1", {}, "d1", null, {}, [], null])",
                           R"({"id":"x","id":"t1","strategy":{},"dataset_ref":"d1"})"}) {
    auto t = read(text);
    // The streamed message is built only when the assertion fails, so t.error() is read only when
    // there is an error.
    ASSERT_TRUE(t.has_value()) << text << ": " << t.error().message;
    EXPECT_EQ(t->id, "t1");
    EXPECT_EQ(t->strategy, json::Value::empty_object());
    EXPECT_EQ(t->dataset_ref, "d1");
    EXPECT_FALSE(t->expected.has_value());
    EXPECT_TRUE(t->tolerances.empty());
    EXPECT_TRUE(t->property_checks.empty());
    EXPECT_FALSE(t->fuzz.has_value());
    // Absent expected and fuzz are left out of the output, while empty tolerances and
    // property_checks are always written, after id, strategy and dataset_ref.
    EXPECT_EQ(t->to_json(), R"({"id":"t1","strategy":{},"dataset_ref":"d1","tolerances":{},"property_checks":[]})");
  }
}

TEST(StrategyTest, NullStrategyIsHeld) {
  // A null strategy is kept as null rather than replaced by an empty object, and an empty
  // dataset_ref is accepted.
  auto t = read(R"({"id":"t","strategy":null,"dataset_ref":""})");
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE(t->strategy.is_null());
  EXPECT_EQ(t->to_json(), R"({"id":"t","strategy":null,"dataset_ref":"","tolerances":{},"property_checks":[]})");
}

// Explicit null is accepted for expected and fuzz but rejected for tolerances and property_checks.
// Strategy takes any value (1 passes, so dataset_ref is the missing field). With both id and fuzz
// wrong, the fuzz error is reported. In array form, the first element's type is checked before the
// count ("[7]"), and more than seven elements are refused.
TEST(StrategyTest, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"id":"t1","strategy":{},"dataset_ref":"d1","tolerances":null})", "invalid type: null, expected a map"},
      {R"({"id":"t1","strategy":{},"dataset_ref":"d1","property_checks":null})",
       "invalid type: null, expected a sequence"},
      {R"({"id":"t1","dataset_ref":"d1"})", "missing field `strategy`"},
      {R"({"dataset_ref":"d1"})", "missing field `id`"},
      {R"({"id":"t1","strategy":1})", "missing field `dataset_ref`"},
      {R"({"id":7,"strategy":{},"dataset_ref":"d1"})", "invalid type: integer `7`, expected a string"},
      {R"({"id":7,"fuzz":5,"strategy":{},"dataset_ref":"d1"})",
       "invalid type: integer `5`, expected struct FuzzSpec"},
      {R"({"dataset_ref":1,"strategy":{}})", "invalid type: integer `1`, expected a string"},
      {"[]", "invalid length 0, expected struct StrategyTest with 7 elements"},
      {R"(["t1", {}])", "invalid length 2, expected struct StrategyTest with 7 elements"},
      {"[7]", "invalid type: integer `7`, expected a string"},
      {R"(["t1", {}, "d1", null, {}, [], null, 8])", "invalid length 8, expected fewer elements in array"},
      {R"(["t1", {}, "d1", null, null])", "invalid type: null, expected a map"},
      {R"("t1")", "invalid type: string \"t1\", expected struct StrategyTest"},
      {R"({"id":"t","strategy":{},"dataset_ref":"d","property_checks":[["no_nan"],{"kind":"x"}]})",
       "unknown variant `x`, expected one of `no_nan`, `monotone_equity`, `max_drawdown_le`, `min_trades_ge`, "
       "`sharpe_ge`, `pnl_ge`, `field_in_range`"},
      {R"({"id":"t","strategy":{},"dataset_ref":"d","tolerances":{"a":1}})",
       "invalid type: integer `1`, expected internally tagged enum Tolerance"},
  };
  for (const auto& c : cases) {
    auto t = read(c.json);
    ASSERT_FALSE(t.has_value()) << c.json;
    EXPECT_EQ(t.error().display(), c.message) << c.json;
  }
}

// Keys arrive out of order, tolerances and checks come in both forms, and strings hold escapes.
// Output uses the fixed field order and sorts object keys byte-wise. Positional forms come out as
// tagged objects. Float-typed fields gain ".0" (1 becomes 1.0, 2.50 becomes 2.5), while integers
// inside strategy and expected stay integers.
TEST(StrategyTest, WritesEveryFieldAndReadsItBack) {
  const char* text =
      R"({"tolerances":{"z":["rel",0.5],"a":{"kind":"abs","value":1}},"fuzz":[7,3,["dropout",0.25]],)"
      R"("expected":{"m":{"b":1,"a":2.50}},"property_checks":[["pnl_ge",5],{"kind":"no_nan"}],)"
      R"("dataset_ref":"d\"1","strategy":{"b":14,"a":2.0,"c":[-3,"x\n"]},"id":"t\u0001"})";
  auto t = read(text);
  ASSERT_TRUE(t.has_value()) << t.error().message;
  const std::string written = t->to_json();
  EXPECT_EQ(written,
            R"({"id":"t\u0001","strategy":{"a":2.0,"b":14,"c":[-3,"x\n"]},"dataset_ref":"d\"1",)"
            R"("expected":{"m":{"a":2.5,"b":1}},"tolerances":{"a":{"kind":"abs","value":1.0},)"
            R"("z":{"kind":"rel","value":0.5}},"property_checks":[{"kind":"pnl_ge","value":5.0},)"
            R"({"kind":"no_nan"}],"fuzz":{"seed":7,"runs":3,"perturbation":{"kind":"dropout","p":0.25}}})");
  auto again = read(written.c_str());
  ASSERT_TRUE(again.has_value());
  // Reading the written text back must give a value equal to the first read, so writing loses
  // nothing that equality compares.
  EXPECT_EQ(*again, *t);
}

}  // namespace
}  // namespace velmor::strategy_ci
