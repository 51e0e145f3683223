/*
 * Tests reading and writing of Property values. A property is read either from an object with a
 * "kind" key or from an array whose first element is the kind and whose remaining elements are its
 * values in order. Writing produces the object form with only the fields that kind uses, and
 * writes numbers as floats. The error cases pin the exact message text for each kind of bad input.
 */
#include "strategy_ci/property.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace property_test {

using testing::parse_ok;

// Each written text must parse back to an equal property. Keys the kind does not use are dropped
// even when their values have the wrong type. field_in_range is written as field, min, max,
// whatever order it was read in.
TEST(Property, ReadsAndWritesEveryKind) {
  struct Case {
    const char* json;
    const char* written;
  } cases[] = {
      {R"({"kind":"no_nan"})", R"({"kind":"no_nan"})"},
      {R"({"kind":"no_nan","value":3})", R"({"kind":"no_nan"})"},
      {R"(["monotone_equity"])", R"({"kind":"monotone_equity"})"},
      {R"({"value":-5,"kind":"max_drawdown_le"})", R"({"kind":"max_drawdown_le","value":-5.0})"},
      {R"(["min_trades_ge", 2.5])", R"({"kind":"min_trades_ge","value":2.5})"},
      {R"({"kind":"sharpe_ge","value":1,"field":7})", R"({"kind":"sharpe_ge","value":1.0})"},
      {R"(["pnl_ge", 100])", R"({"kind":"pnl_ge","value":100.0})"},
      {R"({"max":2,"min":-1,"field":"metrics.sharpe","kind":"field_in_range","value":"x"})",
       R"({"kind":"field_in_range","field":"metrics.sharpe","min":-1.0,"max":2.0})"},
      {R"(["field_in_range", "a\"b", 0, 1e300])", R"({"kind":"field_in_range","field":"a\"b","min":0.0,"max":1e+300})"},
  };
  for (const auto& c : cases) {
    auto p = Property::from_value(parse_ok(c.json));
    // The streamed error message is evaluated only when the assertion fails, so p.error() is read
    // only after a failed parse.
    ASSERT_TRUE(p.has_value()) << c.json << ": " << p.error().message;
    std::string out;
    p->write_json(out);
    EXPECT_EQ(out, c.written) << c.json;
    auto again = Property::from_value(parse_ok(out));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, *p);
  }
}

// In the array form, too few values give "invalid length N, expected struct variant ..." where N
// counts the values after the kind. Too many give "expected K elements in sequence".
TEST(Property, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"5", "invalid type: integer `5`, expected internally tagged enum Property"},
      {"null", "invalid type: null, expected internally tagged enum Property"},
      {"{}", "missing field `kind`"},
      {"[]", "missing field `kind`"},
      {R"({"kind":null})", "invalid type: null, expected variant identifier"},
      {"[3]", "invalid type: integer `3`, expected variant identifier"},
      {R"({"kind":"nan"})",
       "unknown variant `nan`, expected one of `no_nan`, `monotone_equity`, `max_drawdown_le`, `min_trades_ge`, "
       "`sharpe_ge`, `pnl_ge`, `field_in_range`"},
      {R"({"kind":"sharpe_ge"})", "missing field `value`"},
      {R"({"kind":"field_in_range","max":1})", "missing field `field`"},
      {R"({"kind":"field_in_range","field":"x","max":1})", "missing field `min`"},
      {R"({"kind":"field_in_range","field":"x","min":1})", "missing field `max`"},
      // Bad values come before missing fields, in key order: "field" < "max" < "min".
      {R"({"kind":"field_in_range","min":"a","max":"b"})", "invalid type: string \"b\", expected f64"},
      {R"({"kind":"field_in_range","field":5,"max":"b"})", "invalid type: integer `5`, expected a string"},
      {R"({"kind":"pnl_ge","value":true})", "invalid type: boolean `true`, expected f64"},
      {R"(["max_drawdown_le"])", "invalid length 0, expected struct variant Property::MaxDrawdownLe with 1 element"},
      {R"(["min_trades_ge"])", "invalid length 0, expected struct variant Property::MinTradesGe with 1 element"},
      {R"(["sharpe_ge"])", "invalid length 0, expected struct variant Property::SharpeGe with 1 element"},
      {R"(["pnl_ge"])", "invalid length 0, expected struct variant Property::PnlGe with 1 element"},
      {R"(["field_in_range", "x", 1])",
       "invalid length 2, expected struct variant Property::FieldInRange with 3 elements"},
      {R"(["pnl_ge", 1, 2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["field_in_range", "x", 1, 2, 3])", "invalid length 4, expected 3 elements in sequence"},
      {R"(["no_nan", 1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["monotone_equity", 1, 2])", "invalid length 2, expected 0 elements in sequence"},
  };
  for (const auto& c : cases) {
    auto p = Property::from_value(parse_ok(c.json));
    ASSERT_FALSE(p.has_value()) << c.json;
    // display() gives the full message text that is compared here.
    EXPECT_EQ(p.error().display(), c.message) << c.json;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
