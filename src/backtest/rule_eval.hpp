#pragma once
// Evaluation of rules over any history type H with the members of
// RuleHistory (size, candle, value), so that the engine can use its slot
// storage without a virtual call. One definition serves every history, so
// every backing gives bit-identical results. Allocates nothing; "not"
// chains are walked in a loop, all other nesting recurses (its depth is
// bounded by the reader's nesting limit).
#include <cmath>
#include <cstddef>
#include <optional>

#include "backtest/rules.hpp"
#include "core/numeric.hpp"

namespace velmor::backtest::rule_eval {

template <class H>
std::optional<double> operand(const Operand& o, const H& h, std::size_t i);

inline double price(const core::Candle& c, PriceField f) {
  switch (f) {
    case PriceField::Open: return c.open;
    case PriceField::High: return c.high;
    case PriceField::Low: return c.low;
    case PriceField::Close: return c.close;
    case PriceField::Volume: return c.volume;
    case PriceField::Hlc3: return ((c.high + c.low) + c.close) / 3.0;
    case PriceField::Ohlc4: return (((c.open + c.high) + c.low) + c.close) * 0.25;
  }
  return c.close;
}

template <class H>
std::optional<double> expr(const OperandExpr& e, const H& h, std::size_t i) {
  switch (e.kind) {
    case OperandExpr::Kind::Price: return price(h.candle(i), e.price);
    case OperandExpr::Kind::Prev:
      if (e.n > i) return std::nullopt;
      return operand(e.left, h, i - e.n);
    case OperandExpr::Kind::Add:
    case OperandExpr::Kind::Sub:
    case OperandExpr::Kind::Mul:
    case OperandExpr::Kind::Div: break;
  }
  const auto l = operand(e.left, h, i);
  if (!l) return std::nullopt;
  const auto r = operand(e.right, h, i);
  if (!r) return std::nullopt;
  switch (e.kind) {
    case OperandExpr::Kind::Add: return *l + *r;
    case OperandExpr::Kind::Sub: return *l - *r;
    case OperandExpr::Kind::Mul: return *l * *r;
    default: break;
  }
  // A divisor within EPS of zero gives NaN, which counts as a value.
  if (std::fabs(*r) < core::EPS) return std::nan("");
  return *l / *r;
}

template <class H>
std::optional<double> operand(const Operand& o, const H& h, std::size_t i) {
  if (i >= h.size()) return std::nullopt;
  switch (o.kind) {
    case Operand::Kind::Const: return o.constant;
    case Operand::Kind::Ref: return h.value(i, o.ref_id, o.ref);
    case Operand::Kind::Expr: return expr(*o.expr, h, i);
  }
  return std::nullopt;
}

template <class H>
bool condition(const Condition& root, const H& h, std::size_t i, const RuleContext& ctx) {
  const Condition* c = &root;
  bool invert = false;
  while (c->kind == Condition::Kind::Not) {
    invert = !invert;
    c = c->inner.get();
  }
  bool result = false;
  using K = Condition::Kind;
  switch (c->kind) {
    case K::Gt: case K::Lt: case K::Ge: case K::Le: case K::Eq: case K::Ne: {
      const auto l = operand(c->a, h, i);
      const auto r = l ? operand(c->b, h, i) : std::nullopt;
      if (l && r) {
        switch (c->kind) {
          case K::Gt: result = *l > *r; break;
          case K::Lt: result = *l < *r; break;
          case K::Ge: result = *l >= *r; break;
          case K::Le: result = *l <= *r; break;
          case K::Eq: result = std::fabs(*l - *r) < core::EPS; break;
          default: result = std::fabs(*l - *r) >= core::EPS; break;
        }
      }
      break;
    }
    case K::CrossAbove:
    case K::CrossBelow: {
      if (i == 0) break;
      const auto l = operand(c->a, h, i);
      const auto r = l ? operand(c->b, h, i) : std::nullopt;
      if (!l || !r) break;
      const auto pl = operand(c->a, h, i - 1);
      const auto pr = pl ? operand(c->b, h, i - 1) : std::nullopt;
      if (!pl || !pr) break;
      result = c->kind == K::CrossAbove ? (*l > *r && *pl <= *pr) : (*l < *r && *pl >= *pr);
      break;
    }
    case K::Between: {
      const auto v = operand(c->a, h, i);
      const auto lo = v ? operand(c->b, h, i) : std::nullopt;
      const auto hi = lo ? operand(c->c, h, i) : std::nullopt;
      result = hi && *lo <= *v && *v <= *hi;
      break;
    }
    case K::Rising:
    case K::Falling: {
      if (c->n > i) break;
      const auto now = operand(c->a, h, i);
      const auto then = now ? operand(c->a, h, i - c->n) : std::nullopt;
      if (!then) break;
      result = c->kind == K::Rising ? *now > *then : *now < *then;
      break;
    }
    case K::All:
      result = true;
      for (const Condition& child : c->children) {
        if (!condition(child, h, i, ctx)) {
          result = false;
          break;
        }
      }
      break;
    case K::Any:
      for (const Condition& child : c->children) {
        if (condition(child, h, i, ctx)) {
          result = true;
          break;
        }
      }
      break;
    case K::InPosition: result = c->flag == ctx.in_position; break;
    case K::BarsSinceEntry: {
      if (!ctx.bars_since_entry) break;
      const std::uint32_t k = *ctx.bars_since_entry;
      switch (c->op) {
        case CompareOp::Gt: result = k > c->n; break;
        case CompareOp::Lt: result = k < c->n; break;
        case CompareOp::Ge: result = k >= c->n; break;
        case CompareOp::Le: result = k <= c->n; break;
        case CompareOp::Eq: result = k == c->n; break;
      }
      break;
    }
    case K::Not: break;  // stripped above
  }
  return invert ? !result : result;
}

}  // namespace velmor::backtest::rule_eval
