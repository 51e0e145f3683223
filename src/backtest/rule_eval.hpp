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

// Values travel through an out-parameter with a bool for presence: an
// optional<double> returned from a recursive call is rebuilt through memory
// with a byte store and a wider load, a store-forwarding stall per node.
template <class H>
bool value_of(const Operand& o, const H& h, std::size_t i, double& out);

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
bool expr(const OperandExpr& e, const H& h, std::size_t i, double& out) {
  switch (e.kind) {
    case OperandExpr::Kind::Price: out = price(h.candle(i), e.price); return true;
    case OperandExpr::Kind::Prev:
      if (e.n > i) return false;
      return value_of(e.left, h, i - e.n, out);
    case OperandExpr::Kind::Add:
    case OperandExpr::Kind::Sub:
    case OperandExpr::Kind::Mul:
    case OperandExpr::Kind::Div: break;
  }
  double l = 0.0;
  double r = 0.0;
  if (!value_of(e.left, h, i, l) || !value_of(e.right, h, i, r)) return false;
  switch (e.kind) {
    case OperandExpr::Kind::Add: out = l + r; return true;
    case OperandExpr::Kind::Sub: out = l - r; return true;
    case OperandExpr::Kind::Mul: out = l * r; return true;
    default: break;
  }
  // A divisor within EPS of zero gives NaN, which counts as a value.
  out = std::fabs(r) < core::EPS ? std::nan("") : l / r;
  return true;
}

template <class H>
bool value_of(const Operand& o, const H& h, std::size_t i, double& out) {
  if (i >= h.size()) return false;
  switch (o.kind) {
    case Operand::Kind::Const: out = o.constant; return true;
    case Operand::Kind::Ref: {
      const std::optional<double> v = h.value(i, o.ref_id, o.ref);
      if (!v) return false;
      out = *v;
      return true;
    }
    case Operand::Kind::Expr: return expr(*o.expr, h, i, out);
  }
  return false;
}

template <class H>
std::optional<double> operand(const Operand& o, const H& h, std::size_t i) {
  double v = 0.0;
  if (!value_of(o, h, i, v)) return std::nullopt;
  return v;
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
      double l = 0.0;
      double r = 0.0;
      if (value_of(c->a, h, i, l) && value_of(c->b, h, i, r)) {
        switch (c->kind) {
          case K::Gt: result = l > r; break;
          case K::Lt: result = l < r; break;
          case K::Ge: result = l >= r; break;
          case K::Le: result = l <= r; break;
          case K::Eq: result = std::fabs(l - r) < core::EPS; break;
          default: result = std::fabs(l - r) >= core::EPS; break;
        }
      }
      break;
    }
    case K::CrossAbove:
    case K::CrossBelow: {
      if (i == 0) break;
      double l = 0.0, r = 0.0, pl = 0.0, pr = 0.0;
      if (!value_of(c->a, h, i, l) || !value_of(c->b, h, i, r)) break;
      if (!value_of(c->a, h, i - 1, pl) || !value_of(c->b, h, i - 1, pr)) break;
      result = c->kind == K::CrossAbove ? (l > r && pl <= pr) : (l < r && pl >= pr);
      break;
    }
    case K::Between: {
      double v = 0.0, lo = 0.0, hi = 0.0;
      result = value_of(c->a, h, i, v) && value_of(c->b, h, i, lo) && value_of(c->c, h, i, hi) && lo <= v &&
               v <= hi;
      break;
    }
    case K::Rising:
    case K::Falling: {
      if (c->n > i) break;
      double now = 0.0, then = 0.0;
      if (!value_of(c->a, h, i, now) || !value_of(c->a, h, i - c->n, then)) break;
      result = c->kind == K::Rising ? now > then : now < then;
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
