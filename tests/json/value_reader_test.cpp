/*
 * Tests reading typed records and scalars out of an already parsed Value tree. A Field table pairs
 * each member name with a Presence and a store callback built from a member pointer and a scalar
 * reader. A Record adds the type names used in messages. read_record fills a struct from either
 * the array form, by position, or the object form, by name. Scalar readers, containers, tags, unit
 * variants and find_name are each checked against exact message text.
 */
#include "json/value_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "core/records.hpp"

namespace velmor::json {
namespace value_reader_test {

using core::Candle;

// Table order is array order, so time is element 0 and volume element 5. Only volume is Defaulted,
// which lets a five-element array through with volume left at zero.
constexpr Field<Candle, const Value> CANDLE_FIELDS[] = {
    {"time", Presence::Required, store<&Candle::time, &value_i64>},
    {"open", Presence::Required, store<&Candle::open, &value_f64>},
    {"high", Presence::Required, store<&Candle::high, &value_f64>},
    {"low", Presence::Required, store<&Candle::low, &value_f64>},
    {"close", Presence::Required, store<&Candle::close, &value_f64>},
    {"volume", Presence::Defaulted, store<&Candle::volume, &value_f64>},
};
// The first name fills type errors such as "expected struct Candle", and the second fills errors
// for arrays that are too short.
constexpr Record<Candle, const Value> CANDLE{"struct Candle", "struct Candle with 6 elements", CANDLE_FIELDS};

// A parse failure gets the "parse: " prefix so it cannot pass for a record error. The Candle is
// copied out only on success, so a failing call leaves *out as it was.
std::string candle(std::string_view text, Candle* out = nullptr) {
  auto v = parse(text);
  if (!v) return "parse: " + v.error().display();
  Candle c{};
  auto ok = read_record(*v, c, CANDLE);
  if (!ok) return ok.error().display();
  if (out) *out = c;
  return "ok";
}

TEST(ValueRecord, CandleForms) {
  Candle c;
  EXPECT_EQ(candle("[60, 100, 101, 99, 100.5]", &c), "ok");
  EXPECT_EQ(c.close, 100.5);
  EXPECT_EQ(c.volume, 0.0);
  EXPECT_EQ(candle(R"({"time":60,"open":1,"high":2,"low":0.5,"close":1.5,"note":[1,{"a":2}]})", &c), "ok");
  EXPECT_EQ(c.high, 2.0);
  EXPECT_EQ(candle(R"({"time":-9223372036854775808,"open":1,"high":2,"low":0.5,"close":1.5})", &c), "ok");
  EXPECT_EQ(c.time, INT64_MIN);
  // Too few elements report the Record's expectation, while too many report only the count, even
  // when the extra element is a string. Element types are checked before the count, so 60.5 fails
  // although seven elements follow. In object form, 9223372036854775808 is one past the i64
  // maximum, and its value error wins over the missing fields.
  const std::pair<const char*, const char*> faults[] = {
      {"[60, 100, 101, 99]", "invalid length 4, expected struct Candle with 6 elements"},
      {"[60, 100, 101, 99, 1, 2, 3]", "invalid length 7, expected fewer elements in array"},
      {"[60, 100, 101, 99, 1, 2, \"x\"]", "invalid length 7, expected fewer elements in array"},
      {"[60.5, 100, 101, 99, 1, 2, 3]", "invalid type: floating point `60.5`, expected i64"},
      {R"({"high":1,"low":1,"close":1})", "missing field `time`"},
      {R"({"time":60.0,"open":1,"high":1,"low":1,"close":1})", "invalid type: floating point `60.0`, expected i64"},
      {R"({"time":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64"},
      // Members are visited in byte order: "close" before "time".
      {R"({"time":"x","close":"y"})", "invalid type: string \"y\", expected f64"},
      {R"({"time":1,"open":null})", "invalid type: null, expected f64"},
      {"\"t1\"", "invalid type: string \"t1\", expected struct Candle"},
      {"null", "invalid type: null, expected struct Candle"},
  };
  for (const auto& [text, message] : faults) EXPECT_EQ(candle(text), message) << text;
}

// Scalar readers give bare messages with no position. An integer outside the target range is an
// invalid value, but "-0" parses as a float, so it is an invalid type shown as `-0.0`.
TEST(ValueScalars, Verdicts) {
  const auto u32 = [](std::string_view t) {
    auto v = value_u32(*parse(t));
    return v ? "= " + std::to_string(*v) : v.error().message;
  };
  EXPECT_EQ(u32("4294967295"), "= 4294967295");
  EXPECT_EQ(u32("4294967296"), "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(u32("-1"), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(u32("-0"), "invalid type: floating point `-0.0`, expected u32");
  EXPECT_EQ(u32("null"), "invalid type: null, expected u32");
  const auto u64 = [](std::string_view t) {
    auto v = value_u64(*parse(t));
    return v ? "= " + std::to_string(*v) : v.error().message;
  };
  EXPECT_EQ(u64("18446744073709551615"), "= 18446744073709551615");
  EXPECT_EQ(u64("-3"), "invalid value: integer `-3`, expected u64");
  // 1e3 is a float even though its value is whole, so an integer reader refuses it.
  EXPECT_EQ(u64("1e3"), "invalid type: floating point `1000.0`, expected u64");
  EXPECT_EQ(value_f64(*parse("-5")).value(), -5.0);
  EXPECT_EQ(value_bool(*parse("1")).error().message, "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(value_string(*parse("7")).error().message, "invalid type: integer `7`, expected a string");
  EXPECT_FALSE(value_f64(*parse("null")).error().positioned);
}

// value_seq calls the callback once per element. value_map sees keys in sorted order, turning
// "b","a" into "ab", because parse sorts object keys.
TEST(ValueContainers, SeqAndMap) {
  int n = 0;
  auto ok = value_seq(*parse("[1,2,3]"), [&](const Value&) -> std::expected<void, Error> {
    ++n;
    return {};
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(value_seq(*parse("\"junk\""), [](const Value&) -> std::expected<void, Error> { return {}; })
                .error()
                .message,
            "invalid type: string \"junk\", expected a sequence");
  std::string keys;
  auto m = value_map(*parse(R"({"b":[],"a":[]})"), [&](const std::string& k, const Value&) -> std::expected<void, Error> {
    keys += k;
    return {};
  });
  EXPECT_TRUE(m);
  EXPECT_EQ(keys, "ab");
  EXPECT_EQ(value_map(*parse("null"), [](const std::string&, const Value&) -> std::expected<void, Error> {
              return {};
            }).error().message,
            "invalid type: null, expected a map");
}

// A tag's result is its index in this list: abs is 0 and rel is 1.
constexpr std::array<std::string_view, 2> TOLERANCES{"abs", "rel"};
struct Tolerance {
  double value = 0.0;
};
constexpr Field<Tolerance, const Value> TOL_FIELDS[] = {
    {"value", Presence::Required, store<&Tolerance::value, &value_f64>}};
constexpr Record<Tolerance, const Value> ABS{"", "struct variant Tolerance::Abs with 1 element", TOL_FIELDS};

// value_tag finds the tag under "kind" in an object or as the first array element. The same ABS
// table then reads the fields whichever tag was found, so both variants need one value member.
std::string tolerance(std::string_view text, Tolerance* out = nullptr) {
  const Value v = *parse(text);
  auto tag = value_tag(v, "kind", TOLERANCES, "internally tagged enum Tolerance");
  if (!tag) return tag.error().display();
  Tolerance t;
  if (auto ok = read_variant_fields(v, t, ABS); !ok) return ok.error().display();
  if (out) *out = t;
  return "= " + std::to_string(*tag);
}

TEST(ValueTagged, TagFirstThenFields) {
  Tolerance t;
  // The tag may come after the fields, and the unknown member "x" is ignored.
  EXPECT_EQ(tolerance(R"({"value": 5, "kind": "rel", "x": null})", &t), "= 1");
  EXPECT_EQ(t.value, 5.0);
  EXPECT_EQ(tolerance(R"(["abs", 0.5])", &t), "= 0");
  EXPECT_EQ(t.value, 0.5);
  // A bad tag is reported ahead of a bad field. Array lengths are counted after the tag: ["abs"]
  // has 0 fields and ["abs", 1, 2] has 2. With ["abs", "x", 2] the type error comes first, so the
  // first element is converted before the extra one is counted.
  const std::pair<const char*, const char*> faults[] = {
      {"5", "invalid type: integer `5`, expected internally tagged enum Tolerance"},
      {"null", "invalid type: null, expected internally tagged enum Tolerance"},
      {R"({"value": 1})", "missing field `kind`"},
      {"[]", "missing field `kind`"},
      {R"({"kind": 1})", "invalid type: integer `1`, expected variant identifier"},
      {R"({"kind": "Abs", "value": "x"})", "unknown variant `Abs`, expected `abs` or `rel`"},
      {R"({"a": "x", "kind": "nope"})", "unknown variant `nope`, expected `abs` or `rel`"},
      {R"({"kind": "abs"})", "missing field `value`"},
      {R"({"kind": "abs", "value": null})", "invalid type: null, expected f64"},
      {R"(["abs"])", "invalid length 0, expected struct variant Tolerance::Abs with 1 element"},
      {R"(["abs", 1, 2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["abs", "x", 2])", "invalid type: string \"x\", expected f64"},
  };
  for (const auto& [text, message] : faults) EXPECT_EQ(tolerance(text), message) << text;
}

// A unit variant is either its name as a string or a single-key map whose value is null.
TEST(ValueUnitVariant, Forms) {
  constexpr std::array<std::string_view, 2> SIDES{"buy", "sell"};
  const auto side = [&](std::string_view t) {
    auto v = value_unit_variant(*parse(t), SIDES);
    return v ? "= " + std::to_string(*v) : v.error().message;
  };
  EXPECT_EQ(side(R"("sell")"), "= 1");
  EXPECT_EQ(side(R"({"buy":null})"), "= 0");
  EXPECT_EQ(side(R"("x")"), "unknown variant `x`, expected `buy` or `sell`");
  EXPECT_EQ(side(R"({"buy":1})"), "invalid type: integer `1`, expected unit");
  EXPECT_EQ(side(R"({})"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(side("5"), "invalid type: integer `5`, expected string or map");
}

// find_name returns the index of the first exact, case-sensitive match, or the list size when none
// matches. "sel" and "Buy" give 3, the repeated "buy" gives 0, and an empty list gives 0.
TEST(FindName, IndexOrEnd) {
  constexpr std::array<std::string_view, 3> names{"buy", "sell", "buy"};
  const struct {
    std::string_view s;
    std::size_t want;
  } cases[] = {{"buy", 0}, {"sell", 1}, {"Buy", 3}, {"", 3}, {"sel", 3}};
  for (const auto& c : cases) EXPECT_EQ(find_name(names, c.s), c.want) << c.s;
  EXPECT_EQ(find_name({}, "buy"), 0u);
}

}  // namespace
}  // namespace velmor::json
