/*
 * Builds rule nodes and walks them before evaluation. Each make_ function sets the kind and only
 * the fields that kind uses. lookback, check_refs and index_refs recurse over the shapes the
 * evaluator reads, down to prices, constants and references, and each first skips a chain of not
 * wrappers in a loop, as the destructor also frees such chains, so a long chain costs no stack
 * depth. evaluate only forwards to the rule_eval templates through the virtual RuleHistory.
 */
#include "backtest/rules.hpp"

#include <algorithm>
#include <utility>

#include "backtest/rule_eval.hpp"
#include "core/numeric.hpp"

namespace velmor::backtest {

Operand Operand::make_ref(std::string text) {
  Operand o;
  o.kind = Kind::Ref;
  o.ref = std::move(text);
  return o;
}

Operand Operand::make_const(double value) {
  Operand o;
  o.kind = Kind::Const;
  o.constant = value;
  return o;
}

Operand Operand::make_expr(OperandExpr expr) {
  Operand o;
  o.kind = Kind::Expr;
  o.expr = Box<OperandExpr>(std::move(expr));
  return o;
}

OperandExpr OperandExpr::make_price(PriceField field) {
  OperandExpr e;
  e.kind = Kind::Price;
  e.price = field;
  return e;
}

OperandExpr OperandExpr::make_prev(Operand operand, std::uint32_t n) {
  OperandExpr e;
  e.kind = Kind::Prev;
  e.n = n;
  e.left = std::move(operand);
  return e;
}

OperandExpr OperandExpr::make_arith(Kind kind, Operand left, Operand right) {
  OperandExpr e;
  e.kind = kind;
  e.left = std::move(left);
  e.right = std::move(right);
  return e;
}

Condition Condition::make_binary(Kind kind, Operand left, Operand right) {
  Condition c;
  c.kind = kind;
  c.a = std::move(left);
  c.b = std::move(right);
  return c;
}

Condition Condition::make_between(Operand value, Operand low, Operand high) {
  Condition c;
  c.kind = Kind::Between;
  c.a = std::move(value);
  c.b = std::move(low);
  c.c = std::move(high);
  return c;
}

Condition Condition::make_trend(Kind kind, Operand operand, std::uint32_t n) {
  Condition c;
  c.kind = kind;
  c.a = std::move(operand);
  c.n = n;
  return c;
}

Condition Condition::make_list(Kind kind, std::vector<Condition> children) {
  Condition c;
  c.kind = kind;
  c.children = std::move(children);
  return c;
}

Condition Condition::make_not(Condition inner) {
  Condition c;
  c.kind = Kind::Not;
  c.inner = Box<Condition>(std::move(inner));
  return c;
}

Condition Condition::make_in_position(bool value) {
  Condition c;
  c.kind = Kind::InPosition;
  c.flag = value;
  return c;
}

Condition Condition::make_bars_since_entry(CompareOp op, std::uint32_t n) {
  Condition c;
  c.kind = Kind::BarsSinceEntry;
  c.op = op;
  c.n = n;
  return c;
}

Condition::~Condition() {
  // Detach each link of a "not" chain before freeing it, so the chain is
  // freed one node at a time instead of one stack frame per node.
  std::unique_ptr<Condition> next = inner.release();
  while (next) {
    // Releasing the next link first leaves each node with an empty inner, so its destructor's own
    // loop does nothing; children of all and any are still freed by their vectors, recursively.
    std::unique_ptr<Condition> after = next->inner.release();
    next.reset();
    next = std::move(after);
  }
}

// ref_id is ignored and the lookup goes by text; the transparent std::less<> finds a string_view
// key without building a string. index is unchecked here; rule_eval checks it against size()
// first.
std::optional<double> KeyedHistory::value(std::size_t index, std::uint32_t, std::string_view ref) const {
  const auto& values = bars_[index].values;
  const auto it = values.find(ref);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::optional<double> evaluate(const Operand& operand, const RuleHistory& history, std::size_t index) {
  return rule_eval::operand(operand, history, index);
}

bool evaluate(const Condition& condition, const RuleHistory& history, std::size_t index, const RuleContext& ctx) {
  return rule_eval::condition(condition, history, index, ctx);
}

// Constants and references read only bar i. prev adds its n, through core::sat_add, to what its
// own operand reaches back; arithmetic takes the deeper side. So prev(prev(close, 2), 3) gives 5,
// and add(prev(x, 4), prev(y, 1)) gives 4.
std::uint64_t lookback(const Operand& operand) {
  if (operand.kind != Operand::Kind::Expr) return 0;
  const OperandExpr& e = *operand.expr;
  switch (e.kind) {
    case OperandExpr::Kind::Price: return 0;
    case OperandExpr::Kind::Prev: return core::sat_add(e.n, lookback(e.left));
    default: return std::max(lookback(e.left), lookback(e.right));
  }
}

// Matches what condition() reads: not is transparent, so after the loop only the inner kind
// counts. An empty all or any gives 0, as do in_position and bars_since_entry, which read no bars.
std::uint64_t lookback(const Condition& root) {
  const Condition* c = &root;
  while (c->kind == Condition::Kind::Not) c = c->inner.get();
  using K = Condition::Kind;
  switch (c->kind) {
    case K::Gt: case K::Lt: case K::Ge: case K::Le: case K::Eq: case K::Ne:
      return std::max(lookback(c->a), lookback(c->b));
    case K::CrossAbove:
    // Crossing also reads bar i - 1, one bar past its operands' own reach: cross_above(prev(close,
    // 2), x) gives 3.
    case K::CrossBelow: return core::sat_add(std::max(lookback(c->a), lookback(c->b)), 1);
    case K::Between: return std::max({lookback(c->a), lookback(c->b), lookback(c->c)});
    case K::Rising:
    // The trend compares against bar i - n of an operand that may itself reach back, so
    // rising(prev(x, 1), 5) gives 6.
    case K::Falling: return core::sat_add(lookback(c->a), c->n);
    case K::All:
    case K::Any: {
      std::uint64_t most = 0;
      for (const Condition& child : c->children) most = std::max(most, lookback(child));
      return most;
    }
    case K::Not:
    case K::InPosition:
    case K::BarsSinceEntry: return 0;
  }
  return 0;
}

// A reference is checked by its name up to the first dot, so bb.upper checks bb and rsi checks rsi
// whole; binary_search needs declared sorted. Expressions are walked left before right and the
// first undeclared reference ends the walk.
std::expected<void, core::BacktestError> check_refs(const Operand& operand,
                                                    std::span<const std::string_view> declared) {
  switch (operand.kind) {
    case Operand::Kind::Const: return {};
    case Operand::Kind::Ref: {
      const std::string_view text = operand.ref;
      const std::string_view name = text.substr(0, text.find('.'));
      if (std::binary_search(declared.begin(), declared.end(), name)) return {};
      return std::unexpected(core::BacktestError::undeclared_indicator(operand.ref));
    }
    case Operand::Kind::Expr: break;
  }
  const OperandExpr& e = *operand.expr;
  switch (e.kind) {
    case OperandExpr::Kind::Price: return {};
    case OperandExpr::Kind::Prev: return check_refs(e.left, declared);
    default:
      if (auto r = check_refs(e.left, declared); !r) return r;
      return check_refs(e.right, declared);
  }
}

std::expected<void, core::BacktestError> check_refs(const Condition& root, std::span<const std::string_view> declared) {
  const Condition* c = &root;
  while (c->kind == Condition::Kind::Not) c = c->inner.get();
  using K = Condition::Kind;
  switch (c->kind) {
    case K::Gt: case K::Lt: case K::Ge: case K::Le: case K::Eq: case K::Ne:
    case K::CrossAbove: case K::CrossBelow:
      if (auto r = check_refs(c->a, declared); !r) return r;
      return check_refs(c->b, declared);
    case K::Between:
      if (auto r = check_refs(c->a, declared); !r) return r;
      if (auto r = check_refs(c->b, declared); !r) return r;
      return check_refs(c->c, declared);
    case K::Rising:
    case K::Falling: return check_refs(c->a, declared);
    case K::All:
    case K::Any:
      for (const Condition& child : c->children) {
        if (auto r = check_refs(child, declared); !r) return r;
      }
      return {};
    case K::Not:
    case K::InPosition:
    case K::BarsSinceEntry: return {};
  }
  return {};
}

// Ids are dense and follow first appearance: each new text gets the count of texts before it, a
// repeated text its earlier id. Interning rsi, bb.upper, rsi returns 0, 1, 0.
std::uint32_t RefTable::intern(std::string_view text) {
  if (const auto it = ids_.find(text); it != ids_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  ids_.emplace(std::string(text), id);
  return id;
}

namespace {

// Walks the same operand shape as check_refs; a price has no operand and prev only its left one.
void index_operand(Operand& operand, RefTable& table) {
  switch (operand.kind) {
    case Operand::Kind::Const: return;
    case Operand::Kind::Ref: operand.ref_id = table.intern(operand.ref); return;
    case Operand::Kind::Expr: break;
  }
  OperandExpr& e = *operand.expr;
  if (e.kind == OperandExpr::Kind::Price) return;
  index_operand(e.left, table);
  if (e.kind != OperandExpr::Kind::Prev) index_operand(e.right, table);
}

}  // namespace

// All other kinds share the tail: a is always indexed, b for all but rising and falling, c only
// for between. Numbering follows a, b, c within a node and children in list order, which fixes
// each text's id.
void index_refs(Condition& root, RefTable& table) {
  Condition* c = &root;
  while (c->kind == Condition::Kind::Not) c = c->inner.get();
  using K = Condition::Kind;
  switch (c->kind) {
    case K::All:
    case K::Any:
      for (Condition& child : c->children) index_refs(child, table);
      return;
    case K::InPosition:
    case K::BarsSinceEntry:
    case K::Not: return;
    default: break;
  }
  index_operand(c->a, table);
  if (c->kind == K::Rising || c->kind == K::Falling) return;
  index_operand(c->b, table);
  if (c->kind == K::Between) index_operand(c->c, table);
}

}  // namespace velmor::backtest
