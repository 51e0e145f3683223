/*
 * Tests reading one Tolerance from its tagged object or from its positional ["kind", value] form,
 * the error text for bad forms, and reading and writing a map from names to tolerances. A
 * Tolerance pairs a kind, abs or rel, with a double. read_tolerances gives pairs sorted by name,
 * and write_tolerances writes them back as an object of tagged forms.
 */
#include "strategy_ci/tolerance_spec.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace tolerance_spec_test {

using testing::parse_ok;
using K = Tolerance::Kind;

// Key order does not matter, an integer 1 reads as 1.0, a negative value is accepted with no range
// check, and unknown extra keys such as "note" are ignored.
TEST(Tolerance, ReadsBothForms) {
  struct Case {
    const char* json;
    Tolerance expected;
  } cases[] = {
      {R"({"kind":"abs","value":0.01})", {K::Abs, 0.01}},
      {R"({"value":0.01,"kind":"abs"})", {K::Abs, 0.01}},
      {R"(["abs", 0.01])", {K::Abs, 0.01}},
      {R"({"kind":"rel","value":1})", {K::Rel, 1.0}},
      {R"({"kind":"abs","value":-2})", {K::Abs, -2.0}},
      {R"({"kind":"abs","value":0.01,"note":true})", {K::Abs, 0.01}},
  };
  for (const auto& c : cases) {
    auto t = Tolerance::from_value(parse_ok(c.json));
    ASSERT_TRUE(t.has_value()) << c.json << ": " << t.error().message;
    EXPECT_EQ(*t, c.expected) << c.json;
  }
}

// The tag must match exactly in lowercase and must be a string. The value must be a number, so
// "0.1" and null are refused. In positional form the length counts elements after the tag, 0 when
// the value is missing and 2 for one extra. An element's type is checked before the count. An
// empty array reports the missing tag.
TEST(Tolerance, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"kind":"abs"})", "missing field `value`"},
      {R"({"value":1})", "missing field `kind`"},
      {R"({"kind":"Abs","value":1})", "unknown variant `Abs`, expected `abs` or `rel`"},
      {R"({"kind":1,"value":1})", "invalid type: integer `1`, expected variant identifier"},
      {R"({"kind":"abs","value":"0.1"})", "invalid type: string \"0.1\", expected f64"},
      {R"({"kind":"abs","value":null})", "invalid type: null, expected f64"},
      // The tag is found before any field, wherever it stands.
      {R"({"a":null,"kind":"x","value":"bad"})", "unknown variant `x`, expected `abs` or `rel`"},
      {"0.01", "invalid type: floating point `0.01`, expected internally tagged enum Tolerance"},
      {R"(["rel"])", "invalid length 0, expected struct variant Tolerance::Rel with 1 element"},
      {R"(["abs"])", "invalid length 0, expected struct variant Tolerance::Abs with 1 element"},
      {R"(["rel", 1, 2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["rel", "x", 2])", "invalid type: string \"x\", expected f64"},
      {"[]", "missing field `kind`"},
  };
  for (const auto& c : cases) {
    auto t = Tolerance::from_value(parse_ok(c.json));
    ASSERT_FALSE(t.has_value()) << c.json;
    EXPECT_EQ(t.error().display(), c.message) << c.json;
  }
}

TEST(ToleranceMap, ReadsInKeyOrderAndWritesBack) {
  auto map = read_tolerances(parse_ok(R"({"z":["rel",0.05],"a":{"kind":"abs","value":1}})"));
  ASSERT_TRUE(map.has_value());
  ASSERT_EQ(map->size(), 2u);
  // "z" came first in the input but "a" comes first in the map, because pairs are sorted by name.
  EXPECT_EQ((*map)[0].first, "a");
  std::string out;
  write_tolerances(out, *map);
  // The integer 1 is written as 1.0, since the value is held as a double.
  EXPECT_EQ(out, R"({"a":{"kind":"abs","value":1.0},"z":{"kind":"rel","value":0.05}})");
  auto again = read_tolerances(parse_ok(out));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *map);

  std::string empty;
  write_tolerances(empty, {});
  EXPECT_EQ(empty, "{}");
}

TEST(ToleranceMap, ReadingErrors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"[]", "invalid type: sequence, expected a map"},
      {"null", "invalid type: null, expected a map"},
      // Both members are bad: the one under the key that sorts first is reported.
      {R"({"b":{"kind":"x"},"a":{"value":1}})", "missing field `kind`"},
  };
  // The map must be a JSON object. Arrays and null are refused with the same wording the
  // StrategyTest field errors use.
  for (const auto& c : cases) {
    auto m = read_tolerances(parse_ok(c.json));
    ASSERT_FALSE(m.has_value()) << c.json;
    EXPECT_EQ(m.error().display(), c.message) << c.json;
  }
  auto empty = read_tolerances(parse_ok("{}"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace velmor::strategy_ci
