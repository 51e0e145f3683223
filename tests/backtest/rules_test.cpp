/*
 * Tests rule evaluation, lookback and reference checking. A shared table of condition cases is
 * evaluated through KeyedHistory, which looks values up by text, and through SlotHistory, which
 * reads them by the ref ids that index_refs assigns; both must give the expected result. Further
 * tests pin price-field arithmetic bit for bit and NaN division near zero. They also check that
 * evaluation allocates nothing, how lookback adds up prev counts, and which undeclared name
 * check_refs reports first. A final test shows a far deeper not chain still works.
 */
#include "backtest/rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "alloc_counter.hpp"
#include "backtest/rule_eval.hpp"

namespace velmor::backtest {
namespace rules_test {

using K = Condition::Kind;
using E = OperandExpr::Kind;

Operand ref(std::string t) { return Operand::make_ref(std::move(t)); }
Operand num(double v) { return Operand::make_const(v); }
Operand price(PriceField f) { return Operand::make_expr(OperandExpr::make_price(f)); }
Operand close_() { return price(PriceField::Close); }
Operand prev(Operand o, std::uint32_t n) { return Operand::make_expr(OperandExpr::make_prev(std::move(o), n)); }
Operand arith(E k, Operand l, Operand r) {
  return Operand::make_expr(OperandExpr::make_arith(k, std::move(l), std::move(r)));
}
Condition bin(K k, Operand l, Operand r) { return Condition::make_binary(k, std::move(l), std::move(r)); }
Condition neg(Condition c) { return Condition::make_not(std::move(c)); }

// Time is 0 and volume defaults to 0; only the prices matter to these rules.
core::Candle candle(double o, double h, double l, double c, double v = 0.0) { return {0, o, h, l, c, v}; }

// Closes 10, 12, 11, 13; "x" is present on bars 1..3, "bb.upper" on bar 3 only.
std::vector<KeyedBar> fixture() {
  std::vector<KeyedBar> bars(4);
  const double closes[] = {10, 12, 11, 13};
  for (std::size_t i = 0; i < 4; ++i) bars[i].candle = candle(9, 14, 8, closes[i], 100);
  bars[1].values["x"] = 11;
  bars[2].values["x"] = 12;
  bars[3].values["x"] = 12;
  bars[3].values["bb.upper"] = 20;
  return bars;
}

// The engine's way: values by reference number, no text.
struct SlotHistory {
  std::vector<core::Candle> candles;
  std::vector<std::vector<std::optional<double>>> slots;  // [bar][ref_id]
  std::size_t size() const { return candles.size(); }
  const core::Candle& candle(std::size_t i) const { return candles[i]; }
  std::optional<double> value(std::size_t i, std::uint32_t id, std::string_view) const {
    return id < slots[i].size() ? slots[i][id] : std::nullopt;
  }
};

// Row column j holds the ref that index_refs numbered j, because columns follow table.texts(). A
// text missing from a bar becomes nullopt.
SlotHistory to_slots(const std::vector<KeyedBar>& bars, const RefTable& table) {
  SlotHistory h;
  for (const KeyedBar& b : bars) {
    h.candles.push_back(b.candle);
    auto& row = h.slots.emplace_back();
    for (const std::string& text : table.texts()) {
      const auto it = b.values.find(text);
      row.push_back(it == b.values.end() ? std::nullopt : std::optional<double>(it->second));
    }
  }
  return h;
}

// ctx defaults to flat with no entry count; its fields are the bars since entry, then the
// in-position flag.
struct CondCase {
  const char* name;
  Condition cond;
  std::size_t index;
  bool expected;
  RuleContext ctx{};
};

// Indexes refer to the fixture's closes 10, 12, 11, 13. Index 4 is one past the end, where every
// rule is false.
std::vector<CondCase> condition_cases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<CondCase> v;
  auto add = [&](const char* n, Condition c, std::size_t i, bool e, RuleContext ctx = {}) {
    v.push_back({n, std::move(c), i, e, ctx});
  };
  add("gt closes", bin(K::Gt, close_(), num(11)), 1, true);
  add("lt closes", bin(K::Lt, close_(), num(11)), 0, true);
  add("ge equal", bin(K::Ge, close_(), num(12)), 1, true);
  add("le equal", bin(K::Le, close_(), num(12)), 1, true);
  add("gt absent ref", bin(K::Gt, ref("x"), num(0)), 0, false);
  add("not over absent", neg(bin(K::Gt, ref("x"), num(0))), 0, true);
  add("missing output", bin(K::Gt, ref("bb.lower"), num(0)), 3, false);
  add("named output", bin(K::Eq, ref("bb.upper"), num(20)), 3, true);
  add("index past end", bin(K::Eq, num(1), num(1)), 4, false);
  // Equality uses an absolute tolerance. 0.1 + 0.2 and 0.3 differ by about 5.6e-17 and are equal.
  // 1000 and its next double differ by about 1.1e-13 and are not.
  add("eq 0.1+0.2 vs 0.3", bin(K::Eq, arith(E::Add, num(0.1), num(0.2)), num(0.3)), 0, true);
  add("ne 0.1+0.2 vs 0.3", bin(K::Ne, arith(E::Add, num(0.1), num(0.2)), num(0.3)), 0, false);
  add("eq near 1000, one ulp", bin(K::Eq, num(1000.0), num(std::nextafter(1000.0, 2000.0))), 0, false);
  add("ne near 1000, one ulp", bin(K::Ne, num(1000.0), num(std::nextafter(1000.0, 2000.0))), 0, true);
  // Division by zero yields NaN. Every comparison on NaN is false, eq and ne included, while not
  // over such a comparison is true.
  add("div by zero gt", bin(K::Gt, arith(E::Div, num(1), num(0)), num(0)), 0, false);
  add("div by zero eq", bin(K::Eq, arith(E::Div, num(1), num(0)), arith(E::Div, num(1), num(0))), 0, false);
  add("div by zero ne", bin(K::Ne, arith(E::Div, num(1), num(0)), num(0)), 0, false);
  add("not div by zero gt", neg(bin(K::Gt, arith(E::Div, num(1), num(0)), num(0))), 0, true);
  add("not div by zero ne", neg(bin(K::Ne, arith(E::Div, num(1), num(0)), num(0))), 0, true);
  // A divisor smaller in magnitude than EPS gives NaN, so even 1/1e-17 < 1e300 is false. A divisor
  // exactly EPS divides normally: 1/EPS ≈ 4.5e15 > 1e15.
  add("div by tiny is NaN", bin(K::Lt, arith(E::Div, num(1), num(1e-17)), num(1e300)), 0, false);
  add("div by EPS divides", bin(K::Gt, arith(E::Div, num(1), num(2.220446049250313e-16)), num(1e15)), 0, true);
  add("div by NaN", bin(K::Ne, arith(E::Div, num(1), num(nan)), num(0)), 0, false);
  // "x" is absent on bar 0, so the quotient is absent, ne is false and not makes it true.
  add("div absent", neg(bin(K::Ne, arith(E::Div, ref("x"), num(2)), num(0))), 0, true);
  // (10 - 4) * 2 = 12 on bar 0.
  add("sub mul", bin(K::Eq, arith(E::Mul, arith(E::Sub, close_(), num(4)), num(2)), num(12)), 0, true);
  add("NaN const gt", bin(K::Gt, num(nan), num(0)), 0, false);
  add("not eq NaN vs ne NaN", neg(bin(K::Eq, num(nan), num(0))), 0, true);
  add("prev at 0 absent", neg(bin(K::Le, prev(close_(), 1), num(1e300))), 0, true);
  add("prev 1", bin(K::Eq, prev(close_(), 1), num(11)), 3, true);
  add("prev 0", bin(K::Eq, prev(close_(), 0), num(13)), 3, true);
  // Nested prev counts add: 1 + 2 back from bar 3 reaches bar 0, whose close is 10.
  add("prev chain", bin(K::Eq, prev(prev(close_(), 1), 2), num(10)), 3, true);
  // Four bars back from bar 3 falls before the first bar, so the value is absent.
  add("prev beyond", bin(K::Le, prev(close_(), 4), num(1e300)), 3, false);
  add("cross_above at 0", bin(K::CrossAbove, close_(), num(5)), 0, false);
  add("cross_below at 0", bin(K::CrossBelow, close_(), num(50)), 0, false);
  add("cross_above", bin(K::CrossAbove, close_(), num(11.5)), 1, true);
  add("cross_above already above", bin(K::CrossAbove, close_(), num(11.5)), 3, true);
  // A previous value equal to the level counts as not above: 11 then 13 against 11 crosses.
  add("cross_above from equal", bin(K::CrossAbove, close_(), num(11)), 3, true);
  // Both 10 and 12 are already above 9, so no cross.
  add("cross_above no cross", bin(K::CrossAbove, close_(), num(9)), 1, false);
  add("cross_below", bin(K::CrossBelow, close_(), num(11.5)), 2, true);
  // At bar 1, close 12 is above x 11; at bar 2, close 11 is below x 12.
  add("cross_below from equal", bin(K::CrossBelow, close_(), ref("x")), 2, true);
  // "x" is absent on bar 0, so a cross at bar 1 has no previous value.
  add("cross needs previous value", bin(K::CrossAbove, ref("x"), num(0)), 1, false);
  add("between", Condition::make_between(close_(), num(11), num(12)), 2, true);
  // Both bounds are inclusive.
  add("between edges", Condition::make_between(close_(), num(12), num(12)), 1, true);
  // Bounds are not swapped, so lo above hi matches nothing.
  add("between reversed bounds", Condition::make_between(num(7), num(10), num(5)), 0, false);
  add("between absent", Condition::make_between(ref("x"), num(-1e300), num(1e300)), 0, false);
  add("rising 1", Condition::make_trend(K::Rising, close_(), 1), 1, true);
  add("rising 1 falls", Condition::make_trend(K::Rising, close_(), 1), 2, false);
  add("falling 1", Condition::make_trend(K::Falling, close_(), 1), 2, true);
  // A count of 0 compares a value with itself and is never a trend.
  add("rising 0", Condition::make_trend(K::Rising, close_(), 0), 3, false);
  add("falling 0", Condition::make_trend(K::Falling, close_(), 0), 3, false);
  add("rising at 0", Condition::make_trend(K::Rising, close_(), 1), 0, false);
  // Bar 2 fell, yet this is true: rising compares the value with the one n bars back (13 against
  // 10), not step by step.
  add("rising 3 from first bar", Condition::make_trend(K::Rising, close_(), 3), 3, true);
  add("rising 4 beyond", Condition::make_trend(K::Rising, close_(), 4), 3, false);
  add("rising absent then", Condition::make_trend(K::Rising, ref("x"), 1), 1, false);
  // An empty all is true and an empty any is false.
  add("all empty", Condition::make_list(K::All, {}), 0, true);
  add("any empty", Condition::make_list(K::Any, {}), 0, false);
  add("not all empty", neg(Condition::make_list(K::All, {})), 0, false);
  add("not not", neg(neg(bin(K::Gt, close_(), num(11)))), 1, true);
  add("not not not", neg(neg(neg(bin(K::Gt, close_(), num(11))))), 1, false);
  {
    std::vector<Condition> kids;
    kids.push_back(bin(K::Gt, close_(), num(0)));
    kids.push_back(bin(K::Gt, close_(), num(100)));
    add("all one false", Condition::make_list(K::All, kids), 0, false);
    add("any one true", Condition::make_list(K::Any, std::move(kids)), 0, true);
  }
  add("in_position true", Condition::make_in_position(true), 0, true, {std::nullopt, true});
  add("in_position false while in", Condition::make_in_position(false), 0, false, {std::nullopt, true});
  add("in_position false while flat", Condition::make_in_position(false), 0, true, {std::nullopt, false});
  // Without an entry count, every bars_since_entry test is false, and not over one is true.
  add("bars_since_entry absent", Condition::make_bars_since_entry(CompareOp::Ge, 0), 0, false);
  add("not bars_since_entry absent", neg(Condition::make_bars_since_entry(CompareOp::Lt, 5)), 0, true);
  add("bars_since_entry ge 0 on entry bar", Condition::make_bars_since_entry(CompareOp::Ge, 0), 0, true, {0u, true});
  add("bars_since_entry gt", Condition::make_bars_since_entry(CompareOp::Gt, 3), 0, true, {4u, true});
  add("bars_since_entry gt equal", Condition::make_bars_since_entry(CompareOp::Gt, 4), 0, false, {4u, true});
  add("bars_since_entry lt", Condition::make_bars_since_entry(CompareOp::Lt, 5), 0, true, {4u, true});
  add("bars_since_entry le", Condition::make_bars_since_entry(CompareOp::Le, 4), 0, true, {4u, true});
  add("bars_since_entry eq", Condition::make_bars_since_entry(CompareOp::Eq, 4), 0, true, {4u, true});
  // The largest count compares exactly.
  add("bars_since_entry eq max", Condition::make_bars_since_entry(CompareOp::Eq, 4294967295u), 0, true,
      {4294967295u, true});
  return v;
}

TEST(RuleEvaluation, CasesAgreeOnKeyedAndSlotHistories) {
  const auto bars = fixture();
  const KeyedHistory keyed(bars);
  for (CondCase& c : condition_cases()) {
    // Keyed evaluation runs before index_refs writes ref ids into the case's condition.
    EXPECT_EQ(evaluate(c.cond, keyed, c.index, c.ctx), c.expected) << c.name;
    // A fresh table per case, since ids are numbered within one condition.
    RefTable table;
    index_refs(c.cond, table);
    const SlotHistory slots = to_slots(bars, table);
    EXPECT_EQ(rule_eval::condition(c.cond, slots, c.index, c.ctx), c.expected) << c.name << " (slots)";
  }
}

// Expected values use the same operation order as the evaluator and are compared bit for bit, so
// reordering the additions in hlc3 or ohlc4 fails here.
TEST(RuleEvaluation, PriceFields) {
  std::vector<KeyedBar> bars(1);
  bars[0].candle = candle(1.1, 2.7, 0.3, 1.9, 55);
  const KeyedHistory h(bars);
  const core::Candle& c = bars[0].candle;
  const struct {
    PriceField f;
    double want;
  } cases[] = {
      {PriceField::Open, 1.1},
      {PriceField::High, 2.7},
      {PriceField::Low, 0.3},
      {PriceField::Close, 1.9},
      {PriceField::Volume, 55},
      {PriceField::Hlc3, ((c.high + c.low) + c.close) / 3.0},
      {PriceField::Ohlc4, (((c.open + c.high) + c.low) + c.close) * 0.25},
  };
  for (const auto& k : cases) {
    const auto got = evaluate(price(k.f), h, 0);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(k.want));
  }
  // A NaN price is still a value.
  bars[0].candle.close = std::numeric_limits<double>::quiet_NaN();
  const auto nan_close = evaluate(close_(), h, 0);
  ASSERT_TRUE(nan_close.has_value());
  EXPECT_TRUE(std::isnan(*nan_close));
  // Bar 1 is past the single bar, so even close is absent.
  EXPECT_FALSE(evaluate(close_(), h, 1).has_value());
}

// Divisors below EPS in magnitude, both zeros included, give a present NaN rather than an absent
// value. An ordinary divisor gives the exact quotient.
TEST(RuleEvaluation, DivisionBelowEpsIsNanButPresent) {
  std::vector<KeyedBar> bars(1);
  const KeyedHistory h(bars);
  for (double d : {0.0, -0.0, 1e-17, -2.2e-16}) {
    const auto got = evaluate(arith(E::Div, num(5), num(d)), h, 0);
    ASSERT_TRUE(got.has_value()) << d;
    EXPECT_TRUE(std::isnan(*got)) << d;
  }
  EXPECT_EQ(evaluate(arith(E::Div, num(5), num(-2)), h, 0), -2.5);
}

// Every case, plus one any-list of all of them over indexes 0 to 4, runs with the allocation
// counter unchanged. The copies into kids happen before the count starts.
TEST(RuleEvaluation, AllocatesNothing) {
  const auto bars = fixture();
  const KeyedHistory keyed(bars);
  auto cases = condition_cases();
  std::vector<Condition> kids;
  for (CondCase& c : cases) kids.push_back(c.cond);
  const Condition big = Condition::make_list(K::Any, std::move(kids));
  const RuleContext ctx{3u, true};
  const std::size_t before = testing::allocations();
  bool sink = false;
  // Folding the results into sink keeps them in use.
  for (std::size_t i = 0; i < 5; ++i) {
    sink ^= evaluate(big, keyed, i, ctx);
    for (const CondCase& c : cases) sink ^= evaluate(c.cond, keyed, c.index, c.ctx);
  }
  EXPECT_EQ(testing::allocations(), before);
  (void)sink;
}

TEST(RuleLookback, Sums) {
  // A cross reads one bar before its operands' deepest prev: 2 + 1 = 3.
  EXPECT_EQ(lookback(bin(K::CrossAbove, prev(close_(), 2), num(1))), 3u);
  // A trend's count adds to its operand's prev: 3 + 2 = 5.
  EXPECT_EQ(lookback(Condition::make_trend(K::Rising, prev(close_(), 2), 3)), 5u);
  // Sides take the larger need: the left chain needs 4 + 5 = 9 and the right needs 7.
  EXPECT_EQ(lookback(bin(K::Gt, prev(prev(ref("a"), 4), 5), arith(E::Add, num(1), prev(close_(), 7)))), 9u);
  EXPECT_EQ(lookback(Condition::make_between(num(1), prev(close_(), 2), prev(close_(), 6))), 6u);
  EXPECT_EQ(lookback(Condition::make_list(K::Any, {})), 0u);
  EXPECT_EQ(lookback(neg(Condition::make_trend(K::Falling, close_(), 4))), 4u);
  EXPECT_EQ(lookback(Condition::make_bars_since_entry(CompareOp::Gt, 100)), 0u);
  std::vector<Condition> kids;
  kids.push_back(Condition::make_trend(K::Rising, close_(), 2));
  kids.push_back(bin(K::CrossBelow, close_(), prev(ref("a"), 7)));
  // A list takes its largest child: rising 2 against the cross's 7 + 1 = 8.
  EXPECT_EQ(lookback(Condition::make_list(K::All, std::move(kids))), 8u);
  // Largest counts add in 64 bits.
  EXPECT_EQ(lookback(Condition::make_trend(K::Rising, prev(close_(), 4294967295u), 4294967295u)), 8589934590u);
}

// A ref passes when its whole text, or the text before its first dot, is declared. So "bb.upper.x"
// passes, while "bbx" and "RSI" fail, and ".upper" passes only when "" is declared. The error
// names the whole reference.
TEST(RuleRefs, CheckNamesTheWholeReference) {
  const std::vector<std::string_view> declared{"bb", "rsi"};
  const std::vector<std::string_view> with_empty{"", "bb"};
  const struct {
    const char* text;
    bool empty_declared;
    const char* undeclared;  // nullptr: passes
  } cases[] = {
      {"rsi", false, nullptr},        {"bb.upper", false, nullptr}, {"bb.nope", false, nullptr},
      {"bb.upper.x", false, nullptr}, {"bbx", false, "bbx"},        {"b", false, "b"},
      {"kc.upper", false, "kc.upper"}, {"", false, ""},             {".upper", false, ".upper"},
      {"", true, nullptr},            {".upper", true, nullptr},    {"RSI", false, "RSI"},
  };
  for (const auto& k : cases) {
    const auto r = check_refs(bin(K::Gt, ref(k.text), num(0)), k.empty_declared ? with_empty : declared);
    if (k.undeclared == nullptr) {
      EXPECT_TRUE(r.has_value()) << k.text;
    } else {
      ASSERT_FALSE(r.has_value()) << k.text;
      EXPECT_EQ(r.error(), core::BacktestError::undeclared_indicator(k.undeclared));
      EXPECT_EQ(r.error().display(), std::string("rule references undeclared indicator: ") + k.undeclared);
    }
  }
}

// Refs are checked left to right and depth first: the inner prev operand comes before the sibling
// operand, between checks value then lo then hi, and list children run in order. "a.x" passes
// through its declared "a" prefix. The error's first field holds the name.
TEST(RuleRefs, FirstFailureInWalkOrder) {
  const std::vector<std::string_view> declared{"a"};
  auto first = [&](const Condition& c) {
    const auto r = check_refs(c, declared);
    return r ? std::string("ok") : r.error().first;
  };
  EXPECT_EQ(first(bin(K::Gt, ref("l"), ref("r"))), "l");
  EXPECT_EQ(first(bin(K::Gt, num(1), arith(E::Sub, prev(ref("p"), 1), ref("q")))), "p");
  EXPECT_EQ(first(Condition::make_between(ref("a"), ref("lo"), ref("hi"))), "lo");
  EXPECT_EQ(first(Condition::make_between(close_(), num(0), ref("hi"))), "hi");
  EXPECT_EQ(first(neg(neg(Condition::make_trend(K::Falling, ref("t"), 2)))), "t");
  std::vector<Condition> kids;
  kids.push_back(Condition::make_in_position(true));
  kids.push_back(bin(K::CrossAbove, ref("a.x"), ref("k1")));
  kids.push_back(bin(K::Lt, ref("k2"), num(0)));
  EXPECT_EQ(first(Condition::make_list(K::Any, std::move(kids))), "k1");
  EXPECT_EQ(first(Condition::make_bars_since_entry(CompareOp::Eq, 1)), "ok");
}

// Distinct texts are numbered in first-seen order, and each operand gets its id written in. The
// repeated "b" inside prev gets 0 again.
TEST(RuleRefs, IndexNumbersDistinctTextsInOrder) {
  Condition c = bin(K::Gt, ref("b"), arith(E::Add, ref("a"), prev(ref("b"), 1)));
  RefTable table;
  index_refs(c, table);
  EXPECT_EQ(table.texts(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(c.a.ref_id, 0u);
  EXPECT_EQ(c.b.expr->left.ref_id, 1u);
  EXPECT_EQ(c.b.expr->right.expr->left.ref_id, 0u);
}

TEST(RuleTree, DeepNotChainEvaluatesAndFrees) {
  // Far deeper than any reader accepts: the chain is walked and freed in loops.
  Condition c = bin(K::Gt, close_(), num(0));
  // 100,000 nots leave the result equal to close > 0 with a close of 1.
  for (int i = 0; i < 100'000; ++i) c = neg(std::move(c));
  std::vector<KeyedBar> bars(1);
  bars[0].candle = candle(1, 1, 1, 1);
  const KeyedHistory h(bars);
  EXPECT_TRUE(evaluate(c, h, 0, {}));  // an even number of "not"
  EXPECT_EQ(lookback(c), 0u);
}

}  // namespace
}  // namespace velmor::backtest
