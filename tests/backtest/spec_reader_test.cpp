/*
 * Checks that read_strategy_spec and read_indicator_spec turn JSON text into StrategySpec and
 * IndicatorSpec values, or into an exact error message with line and column. Two wrappers parse
 * one value, call finish() and flatten errors to display strings. spec() builds a minimal valid
 * object from the rule and sizing snippets; tests then splice extra members in or cut the sizing
 * member out. The tests cover defaults, the positional array form, error messages, the ordering
 * and repeats of the indicator map, indicator forms and feeds, and the table that numbers string
 * references in the rules.
 */
#include "backtest/spec_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "backtest/validate.hpp"

namespace velmor::backtest {
namespace spec_reader_test {

// A failing read returns before finish() is reached; a value is returned only when finish() also
// succeeds.
std::expected<StrategySpec, std::string> read(std::string_view text) {
  json::Reader r(text);
  auto v = read_strategy_spec(r);
  if (!v) return std::unexpected(v.error().display());
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error().display());
  return std::move(*v);
}

std::expected<IndicatorSpec, std::string> read_indicator(std::string_view text) {
  json::Reader r(text);
  auto v = read_indicator_spec(r);
  if (!v) return std::unexpected(v.error().display());
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error().display());
  return std::move(*v);
}

// E is an in_position-false condition and X an in_position-true one, so tests can tell which rule
// landed in which slot. Z is a fixed_qty sizing of 1.
constexpr const char* E = R"({"in_position": false})";
constexpr const char* X = R"({"in_position": true})";
constexpr const char* Z = R"({"type": "fixed_qty", "qty": 1})";

// A valid spec object with `extra` members added after the required ones.
std::string spec(std::string_view extra = "") {
  // extra is pasted just before the closing brace, so it must begin with a comma. The text stays
  // on one line, so every error column counts from its start.
  std::string s = R"({"symbol": "S", "timeframe": "1h", "indicators": {}, "entry": )";
  s += E;
  s += R"(, "exit": )";
  s += X;
  s += R"(, "sizing": )";
  s += Z;
  s += extra;
  return s + "}";
}

// Only symbol, timeframe, indicators, entry, exit and sizing are given. Every other member must
// come out as its default record or absent, spec_version must be 1, and the result must pass
// validate.
TEST(SpecReader, MinimalObjectTakesDefaults) {
  auto s = read(spec());
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(s->spec_version, 1u);
  EXPECT_EQ(s->symbol, "S");
  EXPECT_EQ(s->timeframe, "1h");
  EXPECT_FALSE(s->ref_symbol.has_value());
  EXPECT_TRUE(s->indicators.empty());
  EXPECT_EQ(s->entry, Condition::make_in_position(false));
  EXPECT_EQ(s->exit, Condition::make_in_position(true));
  EXPECT_FALSE(s->short_entry.has_value());
  EXPECT_FALSE(s->short_exit.has_value());
  EXPECT_EQ(s->sizing, (Sizing{Sizing::Kind::FixedQty, 1.0, 0}));
  EXPECT_EQ(s->costs, Costs{});
  EXPECT_EQ(s->risk, Risk{});
  EXPECT_EQ(s->execution, Execution{});
  EXPECT_FALSE(s->warmup.has_value());
  EXPECT_TRUE(validate(*s).has_value());
}

// Explicit nulls for optional members, empty object or array settings, spec_version 1, and an
// unknown nested member must each read equal to the bare spec.
TEST(SpecReader, SameAsLeavingOut) {
  const auto base = read(spec());
  ASSERT_TRUE(base.has_value());
  const char* extras[] = {
      R"(, "warmup": null, "ref_symbol": null, "short_entry": null, "short_exit": null)",
      R"(, "costs": {}, "risk": [], "execution": {})",
      R"(, "spec_version": 1, "unknown": {"deep": [1, {"x": null}]})",
  };
  for (const char* e : extras) {
    auto s = read(spec(e));
    ASSERT_TRUE(s.has_value()) << e << ": " << s.error();
    EXPECT_EQ(*s, *base) << e;
  }
}

// In the array form elements are taken by position: spec_version, symbol, ref_symbol, timeframe,
// indicators, entry, exit, short_entry, short_exit and sizing, then costs, risk, execution and
// warmup. The ten-element array stops after sizing and the rest take defaults; full gives all
// fourteen. In full, [1, 2] puts 2 in taker_bps as the second costs element, and [3] puts 3 in
// stop_loss_pct as the first risk element.
TEST(SpecReader, ArrayForm) {
  const std::string ten = std::string(R"([1, "S", null, "1h", {}, )") + E + ", " + X + ", null, null, " + Z + "]";
  auto s = read(ten);
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(*s, *read(spec()));

  const std::string full = std::string(R"([7, "S", "REF", "1h", {"a": ["Sma", [3]]}, )") + E + ", " + X + ", " + X +
                           ", " + E + ", " + Z + R"(, [1, 2], [3], ["limit"], 0])";
  auto f = read(full);
  ASSERT_TRUE(f.has_value()) << f.error();
  EXPECT_EQ(f->spec_version, 7u);
  EXPECT_EQ(f->ref_symbol, "REF");
  EXPECT_EQ(f->indicators.at("a"), (IndicatorSpec{"Sma", {3.0}, std::nullopt}));
  EXPECT_EQ(f->short_entry, Condition::make_in_position(true));
  EXPECT_EQ(f->short_exit, Condition::make_in_position(false));
  EXPECT_EQ(f->costs.taker_bps, 2.0);
  EXPECT_EQ(f->risk.stop_loss_pct, 3.0);
  EXPECT_EQ(f->execution.order_type, OrderType::Limit);
  EXPECT_EQ(f->warmup, 0u);

  // Replacing the closing bracket with ", 1]" adds a fifteenth element. The error column is the
  // text length minus one, which is where that 1 stands.
  const std::string fifteen = full.substr(0, full.size() - 1) + ", 1]";
  EXPECT_EQ(read(fifteen).error(), "trailing characters at line 1 column " + std::to_string(fifteen.size() - 1));
}

// Each text must fail with exactly its message. The column marks where reading stopped.
TEST(SpecReader, Messages) {
  // Shared ending of the array-length messages, naming the fourteen-element struct.
  const std::string sp = "struct StrategySpec with 14 elements";
  const std::string nine = std::string(R"([1, "S", null, "1h", {}, )") + E + ", " + X + ", null, null]";
  const std::string kind_list =
      "one of `kline`, `trade`, `orderbook`, `trade_quote`, `derivatives`, `cross_section`";
  // The sizing case is the valid spec with its sizing member cut out, so the error falls on the
  // closing brace at column 116. Integer fields accept only JSON integers: 1.0 and 1e0 are floats,
  // 18446744073709551616 is past the 64-bit range and reads as a float, and 18446744073709551615
  // is an integer too large for u32.
  const struct {
    std::string text;
    std::string want;
  } cases[] = {
      {"{}", "missing field `symbol` at line 1 column 2"},
      {R"({"symbol": "S"})", "missing field `timeframe` at line 1 column 15"},
      {spec().replace(spec().find(R"(, "sizing")"), std::string(R"(, "sizing": )").size() + std::string(Z).size(), ""),
       "missing field `sizing` at line 1 column 116"},
      {"[]", "invalid length 1, expected " + sp + " at line 1 column 2"},
      {R"([1, "S"])", "invalid length 3, expected " + sp + " at line 1 column 8"},
      {nine, "invalid length 9, expected " + sp + " at line 1 column " + std::to_string(nine.size())},
      {"null", "invalid type: null, expected struct StrategySpec at line 1 column 4"},
      {R"("spec")", "invalid type: string \"spec\", expected struct StrategySpec at line 1 column 6"},
      {R"({"spec_version": 1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 20"},
      {R"({"spec_version": 1e0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 20"},
      {R"({"spec_version": -1})", "invalid value: integer `-1`, expected u32 at line 1 column 19"},
      {R"({"spec_version": null})", "invalid type: null, expected u32 at line 1 column 21"},
      {R"({"spec_version": 18446744073709551616})",
       "invalid type: floating point `1.8446744073709552e+19`, expected u32 at line 1 column 37"},
      {R"({"spec_version": 18446744073709551615})",
       "invalid value: integer `18446744073709551615`, expected u32 at line 1 column 37"},
      {R"({"spec_version": 1, "spec_version": 1})", "duplicate field `spec_version` at line 1 column 34"},
      {R"({"symbol": null})", "invalid type: null, expected a string at line 1 column 15"},
      {R"({"ref_symbol": 5})", "invalid type: integer `5`, expected a string at line 1 column 16"},
      {R"({"indicators": []})", "invalid type: sequence, expected a map at line 1 column 16"},
      {R"({"indicators": null})", "invalid type: null, expected a map at line 1 column 19"},
      {R"({"warmup": -3})", "invalid value: integer `-3`, expected u32 at line 1 column 13"},
      {R"({"costs": null})", "invalid type: null, expected struct Costs at line 1 column 14"},
      {R"({"risk": null})", "invalid type: null, expected struct Risk at line 1 column 13"},
      {R"({"execution": null})", "invalid type: null, expected struct Execution at line 1 column 18"},
      {R"({"sizing": null})", "invalid type: null, expected internally tagged enum Sizing at line 1 column 15"},
      {R"({"entry": null})", "expected value at line 1 column 11"},
      {R"({"short_exit": 3})", "expected value at line 1 column 16"},
      {R"({"indicators": {"a": null}})", "invalid type: null, expected struct IndicatorSpec at line 1 column 25"},
      {R"({"indicators": {"a": {"type": "Sma", "feed": "Kline"}}})",
       "unknown variant `Kline`, expected " + kind_list + " at line 1 column 52"},
      {R"({"indicators": {"a": {"type": "Sma"}, "b": {"params": [1]}}})",
       "missing field `type` at line 1 column 58"},
  };
  for (const auto& c : cases) {
    auto got = read(c.text);
    ASSERT_FALSE(got.has_value()) << c.text;
    EXPECT_EQ(got.error(), c.want) << c.text;
  }
}

TEST(SpecReader, IndicatorsMapOrderAndRepeats) {
  auto s = read(spec().replace(spec().find(R"("indicators": {})"), 16,
                               R"("indicators": {"b": ["X"], "a": {"type": "Sma"}, "B": ["Y"], "~": ["Z"], "\u00e9": ["W"],)"
                               R"( "a.b": ["V"], "": ["U"], "a": {"type": "Ema", "params": [3]}})"));
  ASSERT_TRUE(s.has_value()) << s.error();
  std::vector<std::string> names;
  for (const auto& [name, ind] : s->indicators) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"", "B", "a", "a.b", "b", "~", "\xc3\xa9"}));
  EXPECT_EQ(s->indicators.at("a"), (IndicatorSpec{"Ema", {3.0}, std::nullopt}));
}

// feed is a snake_case string or a one-key object with a null value, and null means no feed. The
// type name is not checked here, so "Nope" and "" are accepted. params keep -0.0 and 5e-324
// exactly; signbit is checked separately because -0.0 == 0.0 would pass EXPECT_EQ either way.
TEST(SpecReader, IndicatorSpecForms) {
  const struct {
    const char* text;
    IndicatorSpec want;
  } oks[] = {
      {R"(["Sma"])", {"Sma", {}, std::nullopt}},
      {R"(["Sma", [14], "kline"])", {"Sma", {14.0}, DataKind::Kline}},
      {R"({"type": "Sma", "feed": {"kline": null}})", {"Sma", {}, DataKind::Kline}},
      {R"({"type": "Sma", "feed": null})", {"Sma", {}, std::nullopt}},
      {R"({"feed": "cross_section", "type": "Vpin", "params": [1, -0.0, 5e-324, 2.5], "x": 1})",
       {"Vpin", {1.0, -0.0, 5e-324, 2.5}, DataKind::CrossSection}},
      {R"(["Nope", [], "trade_quote"])", {"Nope", {}, DataKind::TradeQuote}},
      {R"({"type": ""})", {"", {}, std::nullopt}},
      {R"(["Sma", [], {"derivatives": null}])", {"Sma", {}, DataKind::Derivatives}},
      {R"(["Sma", [], "orderbook"])", {"Sma", {}, DataKind::Orderbook}},
      {R"(["Sma", [], "trade"])", {"Sma", {}, DataKind::Trade}},
  };
  for (const auto& c : oks) {
    auto got = read_indicator(c.text);
    ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error();
    EXPECT_EQ(*got, c.want) << c.text;
    if (c.want.params.size() > 1) {
      EXPECT_TRUE(std::signbit(got->params[1]));
    }
  }
  // Variants in the order the unknown-variant message lists them.
  const std::string kind_list =
      "one of `kline`, `trade`, `orderbook`, `trade_quote`, `derivatives`, `cross_section`";
  // [] fails because type is required, though ["Sma"] is accepted. For feed, a number, an array,
  // an empty object or a two-key object gives expected value. A misspelt null gives expected ident
  // at the bad letter. Text ending right after the feed key reports EOF.
  const struct {
    const char* text;
    std::string want;
  } bads[] = {
      {"[]", "invalid length 0, expected struct IndicatorSpec with 3 elements at line 1 column 2"},
      {R"({"params": [1]})", "missing field `type` at line 1 column 15"},
      {R"(["Sma", [], null, 1])", "trailing characters at line 1 column 19"},
      {"5", "invalid type: integer `5`, expected struct IndicatorSpec at line 1 column 1"},
      {R"({"type": 5})", "invalid type: integer `5`, expected a string at line 1 column 10"},
      {R"({"type": "Sma", "type": "Ema"})", "duplicate field `type` at line 1 column 22"},
      {R"({"type": "Sma", "params": null})", "invalid type: null, expected a sequence at line 1 column 30"},
      {R"({"type": "Sma", "params": [1, "x"]})", "invalid type: string \"x\", expected f64 at line 1 column 33"},
      {R"({"type": "Sma", "params": [1e400]})", "number out of range at line 1 column 32"},
      {R"({"type": "Sma", "feed": "Kline"})", "unknown variant `Kline`, expected " + kind_list + " at line 1 column 31"},
      {R"({"type": "Sma", "feed": {"kline": 1}})", "invalid type: integer `1`, expected unit at line 1 column 35"},
      {R"({"type": "Sma", "feed": 5})", "expected value at line 1 column 25"},
      {R"({"type": "Sma", "feed": {}})", "expected value at line 1 column 26"},
      {R"({"type": "Sma", "feed": [1]})", "expected value at line 1 column 25"},
      {R"({"type": "Sma", "feed": nul})", "expected ident at line 1 column 28"},
      {R"({"type": "Sma", "feed": {"kline": null, "trade": null}})", "expected value at line 1 column 39"},
      {R"({"type": "Sma", "feed": {"kline": nulL}})", "expected ident at line 1 column 38"},
      {R"({"type": "Sma", "feed": {"kline" null}})", "expected `:` at line 1 column 34"},
      {R"({"type": "Sma", "feed": {5: null}})", "key must be a string at line 1 column 26"},
      {R"({"type": "Sma", "feed": )", "EOF while parsing a value at line 1 column 24"},
  };
  for (const auto& c : bads) {
    auto got = read_indicator(c.text);
    ASSERT_FALSE(got.has_value()) << c.text;
    EXPECT_EQ(got.error(), c.want) << c.text;
  }
}

// refs lists each distinct reference once, in first-seen order, and each operand's ref_id is its
// index there: "a.x" is 1 both directly and inside prev. E and X hold no references, so only the
// short rules fill the table.
TEST(SpecReader, RulesAndReferenceTable) {
  auto s = read(spec(R"(, "short_entry": {"gt": ["b", "a.x"]}, "short_exit": {"lt": [{"prev": ["a.x", 1]}, "c"]})"));
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(s->refs, (std::vector<std::string>{"b", "a.x", "c"}));
  EXPECT_EQ(s->short_entry->a.ref_id, 0u);
  EXPECT_EQ(s->short_entry->b.ref_id, 1u);
  EXPECT_EQ(s->short_exit->a.expr->left.ref_id, 1u);
  EXPECT_EQ(s->short_exit->b.ref_id, 2u);
  // A failing rule deep in the spec keeps its position on a later line.
  const std::string text = "{\"symbol\": \"S\",\n \"entry\": {\"gt\": [1, {\"add\": [1]}]}}";
  // The add has only one operand, and the error names Operand, not the inner expression. Column 33
  // is counted from the start of the second line.
  EXPECT_EQ(read(text).error(),
            "data did not match any variant of untagged enum Operand at line 2 column 33");
}

}  // namespace
}  // namespace velmor::backtest
