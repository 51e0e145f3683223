/*
 * Tests read_condition, the JSON reader for rule conditions. Each accepted text must give a
 * Condition equal to one built with the make_ helpers. Each rejected text must give an exact
 * message ending in a line and column. Operand errors collapse into one untagged-enum message
 * placed at the operand's last byte. A limit of 127 nested JSON containers is checked for both
 * condition and operand nesting, and the deepest accepted trees are then evaluated, copied and
 * compared.
 */
#include "backtest/rule_reader.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velmor::backtest {
namespace rule_reader_test {

using K = Condition::Kind;
using E = OperandExpr::Kind;

// The condition read from the whole text, or the error as displayed.
std::expected<Condition, std::string> read(std::string_view text) {
  json::Reader r(text);
  auto c = read_condition(r);
  // Errors become their display text so cases compare plain strings.
  if (!c) return std::unexpected(c.error().display());
  // finish is checked only after the condition itself was read, so its error can only appear for
  // an otherwise valid condition.
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error().display());
  return std::move(*c);
}

// Short builders so expected trees read like the JSON they come from.
Operand ref(std::string t) { return Operand::make_ref(std::move(t)); }
Operand num(double v) { return Operand::make_const(v); }
Operand price(PriceField f) { return Operand::make_expr(OperandExpr::make_price(f)); }
Operand prev(Operand o, std::uint32_t n) { return Operand::make_expr(OperandExpr::make_prev(std::move(o), n)); }
Operand arith(E k, Operand l, Operand r) {
  return Operand::make_expr(OperandExpr::make_arith(k, std::move(l), std::move(r)));
}
Condition bin(K k, Operand l, Operand r) { return Condition::make_binary(k, std::move(l), std::move(r)); }

// The accepted condition keys in the order the reader's error lists them. Adding or renaming a key
// must change this text.
const std::string kConditionList =
    "one of `gt`, `lt`, `ge`, `le`, `eq`, `ne`, `cross_above`, `cross_below`, `between`, `rising`, `falling`, "
    "`all`, `any`, `not`, `in_position`, `bars_since_entry`";
// Every operand that fits no form gets this one message, whatever went wrong inside it.
const std::string kOperand = "data did not match any variant of untagged enum Operand";

TEST(RuleReader, ReadsEveryForm) {
  std::vector<Condition> kids;
  kids.push_back(Condition::make_in_position(true));
  kids.push_back(Condition::make_bars_since_entry(CompareOp::Ge, 0));
  const struct {
    const char* text;
    Condition want;
  } cases[] = {
      {R"({"gt": ["70", 70]})", bin(K::Gt, ref("70"), num(70))},
      {R"({"gt": ["close", {"price": "close"}]})", bin(K::Gt, ref("close"), price(PriceField::Close))},
      {R"({"lt": [-2.5, -0]})", bin(K::Lt, num(-2.5), num(-0.0))},
      {R"({"ge": ["", "a\u002eb"]})", bin(K::Ge, ref(""), ref("a.b"))},
      {R"({"le": ["bb.upper", 18446744073709551615]})", bin(K::Le, ref("bb.upper"), num(18446744073709551615.0))},
      {R"({"eq": [{"price": "close"}, {"price": {"close": null}}]})",
       bin(K::Eq, price(PriceField::Close), price(PriceField::Close))},
      {R"({"ne": [{"price": "hlc3"}, {"price": "ohlc4"}]})", bin(K::Ne, price(PriceField::Hlc3), price(PriceField::Ohlc4))},
      {R"({"cross_above": [{"prev": ["x", 2]}, {"add": [1, {"div": ["a", {"price": "volume"}]}]}]})",
       bin(K::CrossAbove, prev(ref("x"), 2),
           arith(E::Add, num(1), arith(E::Div, ref("a"), price(PriceField::Volume))))},
      {R"({"cross_below": [{"sub": [{"mul": [2, "y"]}, 1]}, {"prev": [{"prev": ["y", 0]}, 4294967295]}]})",
       bin(K::CrossBelow, arith(E::Sub, arith(E::Mul, num(2), ref("y")), num(1)),
           prev(prev(ref("y"), 0), 4294967295u))},
      {R"({"between": [{"price": "open"}, {"price": "low"}, {"price": "high"}]})",
       Condition::make_between(price(PriceField::Open), price(PriceField::Low), price(PriceField::High))},
      {R"({"rising": ["x", 3]})", Condition::make_trend(K::Rising, ref("x"), 3)},
      {R"({"falling": [1, 0]})", Condition::make_trend(K::Falling, num(1), 0)},
      {R"({"all": []})", Condition::make_list(K::All, {})},
      {R"({"any": [{"in_position": true}, {"bars_since_entry": {"ge": 0}}]})", Condition::make_list(K::Any, kids)},
      {R"({"not": {"not": {"in_position": false}}})",
       Condition::make_not(Condition::make_not(Condition::make_in_position(false)))},
      {R"( { "bars_since_entry" : { "eq" : 4294967295 } } )",
       Condition::make_bars_since_entry(CompareOp::Eq, 4294967295u)},
      {R"({"bars_since_entry": {"lt": 3}})", Condition::make_bars_since_entry(CompareOp::Lt, 3)},
  };
  // ASSERT stops at the first text that fails to read, since comparing with an error would be
  // meaningless.
  for (const auto& c : cases) {
    auto got = read(c.text);
    ASSERT_TRUE(got.has_value()) << c.text << ": " << got.error();
    EXPECT_EQ(*got, c.want) << c.text;
  }
}

// Columns are 1-based and point at the character where reading stopped; empty input reports column
// 0. For {"GT": [1, 2]}, column 5 is the quote closing GT. In {"gt": [1, 2], "lt": [1, 2]}, column
// 14 is the comma after the first entry, where a one-key object should have closed.
TEST(RuleReader, MessagesWithPositions) {
  const struct {
    const char* text;
    std::string want;
  } cases[] = {
      {R"({"GT": [1, 2]})", "unknown variant `GT`, expected " + kConditionList + " at line 1 column 5"},
      {R"("gt")", "invalid type: unit variant, expected newtype variant at line 1 column 4"},
      {R"("in_position")", "invalid type: unit variant, expected newtype variant at line 1 column 13"},
      {R"("nope")", "unknown variant `nope`, expected " + kConditionList + " at line 1 column 6"},
      {R"({"gt": [1, 2], "lt": [1, 2]})", "expected value at line 1 column 14"},
      {"5", "expected value at line 1 column 1"},
      {"null", "expected value at line 1 column 1"},
      {"true", "expected value at line 1 column 1"},
      {"[]", "expected value at line 1 column 1"},
      {"{}", "expected value at line 1 column 2"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {R"({"gt": 5})", "invalid type: integer `5`, expected a tuple of size 2 at line 1 column 8"},
      {R"({"gt": {}})", "invalid type: map, expected a tuple of size 2 at line 1 column 8"},
      {R"({"between": "x"})", "invalid type: string \"x\", expected a tuple of size 3 at line 1 column 15"},
      {R"({"rising": null})", "invalid type: null, expected a tuple of size 2 at line 1 column 15"},
      {R"({"gt": [1]})", "invalid length 1, expected a tuple of size 2 at line 1 column 10"},
      {R"({"gt": []})", "invalid length 0, expected a tuple of size 2 at line 1 column 9"},
      {R"({"between": [1, 2]})", "invalid length 2, expected a tuple of size 3 at line 1 column 18"},
      {R"({"rising": ["x"]})", "invalid length 1, expected a tuple of size 2 at line 1 column 16"},
      {R"({"gt": [1, 2, 3]})", "trailing characters at line 1 column 15"},
      {R"({"between": [1, 2, 3, 4]})", "trailing characters at line 1 column 23"},
      {R"({"all": {}})", "invalid type: map, expected a sequence at line 1 column 9"},
      {R"({"any": null})", "invalid type: null, expected a sequence at line 1 column 12"},
      {R"({"all": [5]})", "expected value at line 1 column 10"},
      {R"({"not": [{"in_position": true}]})", "expected value at line 1 column 9"},
      {R"({"in_position": 1})", "invalid type: integer `1`, expected a boolean at line 1 column 17"},
      {R"({"in_position": null})", "invalid type: null, expected a boolean at line 1 column 20"},
      {R"({"rising": ["close", 3.0]})", "invalid type: floating point `3.0`, expected u32 at line 1 column 24"},
      {R"({"falling": ["close", 4294967296]})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 32"},
      {R"({"rising": ["close", -1]})", "invalid value: integer `-1`, expected u32 at line 1 column 23"},
      {R"({"rising": ["close", "3"]})", "invalid type: string \"3\", expected u32 at line 1 column 24"},
      {R"({"bars_since_entry": {"ne": 1}})",
       "unknown variant `ne`, expected one of `gt`, `lt`, `ge`, `le`, `eq` at line 1 column 26"},
      {R"({"bars_since_entry": "gt"})", "invalid type: unit variant, expected newtype variant at line 1 column 25"},
      {R"({"bars_since_entry": 5})", "expected value at line 1 column 22"},
      {R"({"bars_since_entry": {}})", "expected value at line 1 column 23"},
      {R"({"bars_since_entry": {"gt": 1.0}})", "invalid type: floating point `1.0`, expected u32 at line 1 column 31"},
      {R"({"bars_since_entry": {"gt": 1, "lt": 2}})", "expected value at line 1 column 30"},
      {"{\"gt\": [1,\n  true, 2]}", kOperand + " at line 2 column 6"},
      {R"({"gt": [null, 1]})", kOperand + " at line 1 column 12"},
  };
  // Every case must fail, and the displayed message must match exactly, position included.
  for (const auto& c : cases) {
    auto got = read(c.text);
    ASSERT_FALSE(got.has_value()) << c.text;
    EXPECT_EQ(got.error(), c.want) << c.text;
  }
}

// Each bad operand is placed as the left side of a gt tuple, so only the operand's contents differ
// between cases.
TEST(RuleReader, OperandMismatchesHaveOneMessage) {
  const char* operands[] = {
      "true",
      "[1]",
      "{}",
      R"({"price": "Close"})",
      R"({"price": "typical"})",
      R"({"price": {"close": 1}})",
      R"({"price": {"close": null, "open": null}})",
      R"({"price": {}})",
      R"({"price": null})",
      R"({"pow": [1, 2]})",
      R"({"add": [1]})",
      R"({"add": [1, 2, 3]})",
      R"({"add": [1, true]})",
      R"({"add": {"left": 1}})",
      R"({"add": [1, 2], "sub": [1, 2]})",
      R"({"add": [1, 2], "add": [1, 2]})",
      R"({"prev": ["close", 1.5]})",
      R"({"prev": ["close", -1]})",
      R"({"prev": ["close", 4294967296]})",
      R"({"prev": ["close"]})",
      R"({"prev": [{"price": "nope"}, 1]})",
      R"({"div": [{"mul": [{"sub": [1, null]}, 2]}, 3]})",
  };
  for (const char* o : operands) {
    // The prefix {"gt": [ is 8 characters, so an operand of length n ends at column 8 + n. "true"
    // ends at 12, matching the null case in the messages test.
    const std::string text = std::string(R"({"gt": [)") + o + "]}";
    auto got = read(text);
    ASSERT_FALSE(got.has_value()) << text;
    // Positioned at the operand's last byte.
    EXPECT_EQ(got.error(), kOperand + " at line 1 column " + std::to_string(8 + std::string_view(o).size()))
        << text;
  }
}

// Wraps objects - 1 "not" objects, each an 8-character prefix, around one in_position object,
// giving exactly objects nested JSON objects.
std::string nested_not(int objects) {
  std::string s;
  for (int i = 1; i < objects; ++i) s += R"({"not": )";
  s += R"({"in_position": true})";
  s.append(static_cast<std::size_t>(objects - 1), '}');
  return s;
}

// Condition object, tuple array, then each "add" object and its array.
std::string nested_operand(int levels) {
  std::string s = R"({"gt": [)";
  int depth = 2;
  std::string close;
  while (depth + 2 <= levels) {
    s += R"({"add": [1, )";
    close = "]}" + close;
    depth += 2;
  }
  // With 127 levels, 62 wrappers reach 126 and the price object makes 127. With 128 levels, 63
  // wrappers reach 128 and a plain number ends the operand.
  s += (depth < levels) ? R"({"price": "close"})" : "1";
  // The wrappers are closed, then a second operand 0 and the tuple and condition are closed.
  return s + close + ", 0]}";
}

// 127 nested containers are accepted and 128 are rejected, for both condition and operand nesting.
TEST(RuleReader, DepthLimit) {
  auto deep = read(nested_not(127));
  ASSERT_TRUE(deep.has_value()) << deep.error();
  EXPECT_FALSE(evaluate(*deep, KeyedHistory({}), 0, {}));  // 126 nots over "in_position true" while flat
  // Neither "not" nor in_position looks back at earlier bars, so the deep chain needs no history.
  EXPECT_EQ(lookback(*deep), 0u);

  const std::string too_deep = nested_not(128);
  // The 128th object's opening brace sits after 127 prefixes of 8 characters, at column 127 * 8 +
  // 1 = 1017.
  EXPECT_EQ(read(too_deep).error(), "recursion limit exceeded at line 1 column " + std::to_string(127 * 8 + 1));

  const auto ok127 = read(nested_operand(127));
  EXPECT_TRUE(ok127.has_value()) << ok127.error();
  const auto op = read(nested_operand(128));
  ASSERT_FALSE(op.has_value());
  // Only the message prefix is pinned for operand nesting.
  EXPECT_TRUE(op.error().starts_with("recursion limit exceeded at line 1 column ")) << op.error();
}

// The deepest accepted trees are evaluated, copied and compared, and destroyed when they leave
// scope, so every one of these paths runs at the depth limit.
TEST(RuleReader, DeepRuleEvaluatesAndFrees) {
  auto deep = read(nested_not(127));
  ASSERT_TRUE(deep.has_value());
  std::vector<KeyedBar> bars(1);
  const KeyedHistory h(bars);
  // The context's second field is the in-position flag. With an even 126 nots, the result equals
  // that flag.
  EXPECT_FALSE(evaluate(*deep, h, 0, {std::nullopt, false}));
  EXPECT_TRUE(evaluate(*deep, h, 0, {std::nullopt, true}));
  Condition copy = *deep;
  EXPECT_EQ(copy, *deep);
  auto ops = read(nested_operand(127));
  ASSERT_TRUE(ops.has_value());
  // The operand adds 62 ones onto the bar's close and compares the sum with 0.
  EXPECT_TRUE(evaluate(*ops, h, 0, {}));
}

}  // namespace
}  // namespace velmor::backtest
