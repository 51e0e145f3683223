/*
 * Tests variant readers that work straight on a Reader stream instead of a parsed tree:
 * read_unit_variant, begin_variant and end_variant around a newtype payload, and
 * read_internally_tagged with read_tagged_fields. Each helper ends with finish so leftover text
 * fails, and returns "= index" or the positioned message. Positions show where the reader stood
 * when the fault was seen.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "json/reader.hpp"

namespace velmor::json {
namespace variants_test {

constexpr std::array<std::string_view, 2> SIDES{"buy", "sell"};
// With more than two names the message lists "one of" them; with two it reads "`buy` or `sell`".
constexpr std::array<std::string_view, 6> KINDS{"kline", "trade", "orderbook", "trade_quote", "derivatives",
                                                "cross_section"};

struct Outcome {
  std::string text;
  std::string result;  // "= index" or the message with position
};

std::string unit(std::string_view text, std::span<const std::string_view> names) {
  Reader r(text);
  auto v = read_unit_variant(r, names);
  if (!v) return v.error().display();
  if (auto ok = r.finish(); !ok) return ok.error().display();
  return "= " + std::to_string(*v);
}

// Input that starts with neither a string nor an object fails as "expected value" at column 1, not
// as a type error. The object must hold exactly one member, so a second key or an empty object
// fails at the byte where the closing brace was expected.
TEST(UnitVariant, StringOrSingleKeyObject) {
  const Outcome cases[] = {
      {R"("buy")", "= 0"},
      {R"({"sell": null})", "= 1"},
      {R"( { "sell" : null } )", "= 1"},
      {R"("Buy")", "unknown variant `Buy`, expected `buy` or `sell` at line 1 column 5"},
      {R"({"Sell": null})", "unknown variant `Sell`, expected `buy` or `sell` at line 1 column 7"},
      {R"({"sell": 1})", "invalid type: integer `1`, expected unit at line 1 column 10"},
      {R"({"sell": []})", "invalid type: sequence, expected unit at line 1 column 10"},
      {R"({"sell": nul})", "expected ident at line 1 column 13"},
      {R"({"sell" null})", "expected `:` at line 1 column 9"},
      {R"({"buy":null,"sell":null})", "expected value at line 1 column 12"},
      {R"({})", "expected value at line 1 column 2"},
      {R"({5:null})", "key must be a string at line 1 column 2"},
      {R"({"buy":null)", "EOF while parsing an object at line 1 column 11"},
      {"5", "expected value at line 1 column 1"},
      {"null", "expected value at line 1 column 1"},
      {"[\"buy\"]", "expected value at line 1 column 1"},
      {"true", "expected value at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(unit(c.text, SIDES), c.result) << c.text;
  EXPECT_EQ(unit(R"("Kline")", KINDS),
            "unknown variant `Kline`, expected one of `kline`, `trade`, `orderbook`, `trade_quote`, `derivatives`, "
            "`cross_section` at line 1 column 7");
  EXPECT_EQ(unit(R"({"kline":null})", KINDS), "= 0");
}

constexpr std::array<std::string_view, 3> OPS{"gt", "lt", "not"};

// begin_variant reads the opening brace, the name and the colon, then returns the name's index.
// The caller must consume the payload, here with skip_value, before end_variant takes the closing
// brace.
std::string newtype(std::string_view text) {
  Reader r(text);
  auto v = begin_variant(r, OPS);
  if (!v) return v.error().display();
  if (auto ok = r.skip_value(); !ok) return ok.error().display();
  if (auto ok = end_variant(r); !ok) return ok.error().display();
  if (auto ok = r.finish(); !ok) return ok.error().display();
  return "= " + std::to_string(*v);
}

// A bare string names a unit variant, so a known name fails as the wrong kind and an unknown one
// as an unknown variant.
TEST(NewtypeVariant, ObjectWithOneMember) {
  const Outcome cases[] = {
      {R"({"gt": [1, 2]})", "= 0"},
      {R"({"not": {"lt": 1}})", "= 2"},
      {R"("gt")", "invalid type: unit variant, expected newtype variant at line 1 column 4"},
      {R"("GT")", "unknown variant `GT`, expected one of `gt`, `lt`, `not` at line 1 column 4"},
      {R"({"GT": 1})", "unknown variant `GT`, expected one of `gt`, `lt`, `not` at line 1 column 5"},
      {R"({"gt": 1, "lt": 2})", "expected value at line 1 column 9"},
      {R"({})", "expected value at line 1 column 2"},
      {R"({"gt": 1)", "EOF while parsing an object at line 1 column 8"},
      {"[1]", "expected value at line 1 column 1"},
      {"null", "expected value at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(newtype(c.text), c.result) << c.text;
}

// Internally tagged, like a position sizing: {"type": ..., fields} or
// ["tag", fields...].
struct Sizing {
  // Index into SIZINGS and VARIANTS, copied from the tag.
  std::size_t variant = 0;
  double cash = 0.0;
  double target_vol = 0.0;
  std::uint32_t lookback = 0;
};
constexpr std::array<std::string_view, 3> SIZINGS{"fixed_cash", "vol_target", "spread"};
constexpr Field<Sizing, const Value> CASH_FIELDS[] = {
    {"cash", Presence::Required, store<&Sizing::cash, &value_f64>}};
constexpr Field<Sizing, const Value> VOL_FIELDS[] = {
    {"target_vol", Presence::Required, store<&Sizing::target_vol, &value_f64>},
    {"lookback", Presence::Required, store<&Sizing::lookback, &value_u32>}};
// Indexed by the tag, so this table must stay in SIZINGS order. Spread has no fields, so in array
// form any element after the tag is a length error, while extra members such as "bps" are ignored
// in object form.
constexpr Record<Sizing, const Value> VARIANTS[] = {
    {"", "struct variant Sizing::FixedCash with 1 element", CASH_FIELDS},
    {"", "struct variant Sizing::VolTarget with 2 elements", VOL_FIELDS},
    {"", "struct variant Sizing::Spread", {}},
};

// read_internally_tagged finds the tag, either under "type" in an object or as the first array
// element. Its result then goes to read_tagged_fields, which reads the fields of the chosen
// Record.
std::string tagged(std::string_view text, Sizing* out = nullptr) {
  Reader r(text);
  auto t = read_internally_tagged(r, "type", SIZINGS, "internally tagged enum Sizing");
  if (!t) return t.error().display();
  Sizing s{};
  s.variant = t->variant;
  if (auto ok = read_tagged_fields(r, *t, s, VARIANTS[t->variant]); !ok) return ok.error().display();
  if (auto ok = r.finish(); !ok) return ok.error().display();
  if (out) *out = s;
  return "= " + std::to_string(t->variant);
}

TEST(InternallyTagged, ObjectAndArrayForms) {
  Sizing s;
  // The tag may stand last, and unknown members, nested or not, are skipped.
  EXPECT_EQ(tagged(R"({"cash": 1000, "x": [1, {"y": null}], "type": "fixed_cash"})", &s), "= 0");
  EXPECT_EQ(s.cash, 1000.0);
  EXPECT_EQ(tagged(R"(["vol_target", 0.15, 20])", &s), "= 1");
  EXPECT_EQ(s.target_vol, 0.15);
  EXPECT_EQ(s.lookback, 20u);
  EXPECT_EQ(tagged(R"({"type": "spread", "bps": 5})"), "= 2");
  // A repeated tag fails at its own key, column 27. A repeated field fails at the value's last
  // byte, column 39, like other field errors. Short arrays report the field count after the tag,
  // as ["vol_target", 0.15] gives 1 at column 20.
  const Outcome cases[] = {
      {R"({"cash": 1})", "missing field `type` at line 1 column 11"},
      {R"([])", "missing field `type` at line 1 column 2"},
      {R"({"type":"fixed_cash","type":"fixed_cash"})", "duplicate field `type` at line 1 column 27"},
      {R"({"type":"Fixed_Qty"})", "unknown variant `Fixed_Qty`, expected one of `fixed_cash`, `vol_target`, "
                                 "`spread` at line 1 column 19"},
      {R"({"type":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 9"},
      {R"([1, 2])", "invalid type: integer `1`, expected variant identifier at line 1 column 2"},
      // The tag is judged before any field, wherever it stands.
      {R"({"cash":"x","type":"nope"})", "unknown variant `nope`, expected one of `fixed_cash`, `vol_target`, "
                                       "`spread` at line 1 column 25"},
      // Field errors are positioned at the last byte of the whole value.
      {R"({"cash":"x","type":"fixed_cash"} )", "invalid type: string \"x\", expected f64 at line 1 column 32"},
      {R"({"type":"fixed_cash","cash":1,"cash":2})", "duplicate field `cash` at line 1 column 39"},
      {R"({"type":"vol_target","lookback":20.0,"target_vol":1})",
       "invalid type: floating point `20.0`, expected u32 at line 1 column 52"},
      {R"({"type":"vol_target"})", "missing field `target_vol` at line 1 column 21"},
      {R"(["fixed_cash"])", "invalid length 0, expected struct variant Sizing::FixedCash with 1 element at line 1 "
                           "column 14"},
      {R"(["fixed_cash", 1000, 5])", "invalid length 2, expected 1 element in sequence at line 1 column 23"},
      {R"(["vol_target", 0.15])", "invalid length 1, expected struct variant Sizing::VolTarget with 2 elements at "
                                 "line 1 column 20"},
      {R"(["spread", 5])", "invalid length 1, expected 0 elements in sequence at line 1 column 13"},
      {R"("fixed_cash")", "invalid type: string \"fixed_cash\", expected internally tagged enum Sizing at line 1 "
                         "column 12"},
      {R"(null)", "invalid type: null, expected internally tagged enum Sizing at line 1 column 4"},
      {R"({"type":"spread","x":[1,]})", "trailing comma at line 1 column 25"},
  };
  for (const auto& c : cases) EXPECT_EQ(tagged(c.text), c.result) << c.text;
}

}  // namespace
}  // namespace velmor::json
