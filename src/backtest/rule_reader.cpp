/*
 * Reads rule conditions and operands from request JSON. read_condition matches the condition name
 * through begin_variant, casts its index to Condition::Kind, reads that kind's payload straight
 * from the stream through read_payload, then closes the variant; all, any and not recurse back
 * into it. Operands are instead buffered whole and matched by operand_from_content as a reference
 * string, a number or a one-member expression object, recursing for nested operands.
 */
#include "backtest/rule_reader.hpp"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace velmor::backtest {

namespace {

using json::Error;
using json::find_name;
using json::Reader;
using json::Value;

// Each table lists its names in the declaration order of its enum, because the index a lookup
// returns is cast straight to that enum; reordering one side alone changes which kind a name reads
// as.
constexpr std::array<std::string_view, 16> kConditionNames{
    "gt",      "lt",      "ge",  "le",  "eq",  "ne",          "cross_above",      "cross_below",
    "between", "rising", "falling", "all", "any", "not", "in_position", "bars_since_entry"};
constexpr std::array<std::string_view, 5> kCompareNames{"gt", "lt", "ge", "le", "eq"};
constexpr std::array<std::string_view, 6> kExprNames{"price", "prev", "add", "sub", "mul", "div"};
constexpr std::array<std::string_view, 7> kPriceNames{"open", "high", "low", "close", "volume", "hlc3", "ohlc4"};

constexpr std::string_view kOperandMismatch = "data did not match any variant of untagged enum Operand";

// A fixed-size array read element by element: "a tuple of size N" for a
// value of another kind, "invalid length" for too few elements, "trailing
// characters" for too many.
template <class F>
std::expected<void, Error> read_tuple(Reader& r, std::size_t size, std::string_view expecting, F&& element) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  // A value of another kind is reported as an invalid type naming `expecting` before any array is
  // opened.
  if (*c != '[') return std::unexpected(r.invalid_type(expecting));
  if (auto ok = r.begin_array(); !ok) return ok;
  bool first = true;
  for (std::size_t i = 0; i < size; ++i) {
    auto more = r.next_element(first);
    if (!more) return std::unexpected(std::move(more.error()));
    // Too few elements: the array is closed first, then the count read so far is reported, so [x]
    // for a size-2 tuple gives invalid length 1.
    if (!*more) {
      if (auto ok = r.end_array(); !ok) return ok;
      return std::unexpected(r.error(json::invalid_length(i, expecting)));
    }
    if (auto ok = element(i); !ok) return ok;
  }
  return r.end_array();
}

std::expected<void, Error> read_operands(Reader& r, std::span<Operand* const> out) {
  const std::string_view expecting = out.size() == 3 ? "a tuple of size 3" : "a tuple of size 2";
  return read_tuple(r, out.size(), expecting, [&](std::size_t i) -> std::expected<void, Error> {
    auto o = read_operand(r);
    if (!o) return std::unexpected(std::move(o.error()));
    *out[i] = std::move(*o);
    return {};
  });
}

// Rising and falling take [operand, bar count]: element 0 is buffered as an operand, element 1
// must be a u32.
std::expected<void, Error> read_trend(Reader& r, Condition& c) {
  return read_tuple(r, 2, "a tuple of size 2", [&](std::size_t i) -> std::expected<void, Error> {
    if (i == 0) {
      auto o = read_operand(r);
      if (!o) return std::unexpected(std::move(o.error()));
      c.a = std::move(*o);
      return {};
    }
    auto n = r.read_u32();
    if (!n) return std::unexpected(std::move(n.error()));
    c.n = *n;
    return {};
  });
}

// The count sits inside a compare-name variant, so the name ge with 5 gives op Ge and n 5; op and
// n are stored only after both reads succeed.
std::expected<void, Error> read_bars_since_entry(Reader& r, Condition& c) {
  auto op = json::begin_variant(r, kCompareNames);
  if (!op) return std::unexpected(std::move(op.error()));
  auto n = r.read_u32();
  if (!n) return std::unexpected(std::move(n.error()));
  c.op = static_cast<CompareOp>(*op);
  c.n = *n;
  return json::end_variant(r);
}

std::expected<void, Error> read_payload(Reader& r, Condition& c) {
  using K = Condition::Kind;
  switch (c.kind) {
    case K::Gt: case K::Lt: case K::Ge: case K::Le: case K::Eq: case K::Ne:
    case K::CrossAbove: case K::CrossBelow: {
      Operand* const out[] = {&c.a, &c.b};
      return read_operands(r, out);
    }
    case K::Between: {
      Operand* const out[] = {&c.a, &c.b, &c.c};
      return read_operands(r, out);
    }
    case K::Rising:
    case K::Falling: return read_trend(r, c);
    case K::All:
    case K::Any:
      // Each element is read as a full condition and appended in order; an empty sequence leaves
      // no children.
      return json::read_seq(r, [&](Reader& rr) -> std::expected<void, Error> {
        auto child = read_condition(rr);
        if (!child) return std::unexpected(std::move(child.error()));
        c.children.push_back(std::move(*child));
        return {};
      });
    case K::Not: {
      auto inner = read_condition(r);
      if (!inner) return std::unexpected(std::move(inner.error()));
      c.inner = Box<Condition>(std::move(*inner));
      return {};
    }
    case K::InPosition: {
      auto b = r.read_bool();
      if (!b) return std::unexpected(std::move(b.error()));
      c.flag = *b;
      return {};
    }
    case K::BarsSinceEntry: return read_bars_since_entry(r, c);
  }
  return {};
}

// The one member of an object with exactly one member; none otherwise.
const json::Member* single_member(const Value& v) {
  if (!v.is_object() || v.as_object().size() != 1) return nullptr;
  return &v.as_object().front();
}

// Anything whose kind is not Unsigned, or that exceeds the uint32 maximum, fits no form.
std::optional<std::uint32_t> count_from_content(const Value& v) {
  if (v.kind() != json::Kind::Unsigned || v.as_unsigned() > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(v.as_unsigned());
}

// A price field is either a bare name string or a one-member object whose value is null, both
// matched against kPriceNames; any other shape or an unknown name gives none.
std::optional<PriceField> price_from_content(const Value& v) {
  std::string_view name;
  if (v.is_string()) {
    name = v.as_string();
  } else if (const json::Member* m = single_member(v); m && m->second.is_null()) {
    name = m->first;
  } else {
    return std::nullopt;
  }
  const std::size_t idx = find_name(kPriceNames, name);
  if (idx == kPriceNames.size()) return std::nullopt;
  return static_cast<PriceField>(idx);
}

// The object's single key names the expression kind. price takes a price field; prev takes
// [operand, u32 count] and the arithmetic kinds [left, right]. Any failure gives none rather than
// an error.
std::optional<OperandExpr> expr_from_content(const Value& v) {
  const json::Member* m = single_member(v);
  if (m == nullptr) return std::nullopt;
  const std::size_t idx = find_name(kExprNames, m->first);
  if (idx == kExprNames.size()) return std::nullopt;
  const auto kind = static_cast<OperandExpr::Kind>(idx);
  const Value& payload = m->second;
  if (kind == OperandExpr::Kind::Price) {
    auto field = price_from_content(payload);
    if (!field) return std::nullopt;
    return OperandExpr::make_price(*field);
  }
  if (!payload.is_array() || payload.as_array().size() != 2) return std::nullopt;
  const json::Array& items = payload.as_array();
  auto first = operand_from_content(items[0]);
  if (!first) return std::nullopt;
  if (kind == OperandExpr::Kind::Prev) {
    auto n = count_from_content(items[1]);
    if (!n) return std::nullopt;
    return OperandExpr::make_prev(std::move(*first), *n);
  }
  auto second = operand_from_content(items[1]);
  if (!second) return std::nullopt;
  return OperandExpr::make_arith(kind, std::move(*first), std::move(*second));
}

}  // namespace

// Forms are tried by value kind: a string always becomes a reference, even one spelling a price
// field, a number a constant via to_f64, an object must be an expression; anything else fits none.
std::optional<Operand> operand_from_content(const Value& v) {
  if (v.is_string()) return Operand::make_ref(v.as_string());
  if (v.is_number()) return Operand::make_const(v.to_f64());
  if (v.is_object()) {
    auto e = expr_from_content(v);
    if (e) return Operand::make_expr(std::move(*e));
  }
  return std::nullopt;
}

// Buffering the whole value lets every form be tried on the same content; a buffering error passes
// through unchanged, a mismatch is reported through r.error with kOperandMismatch.
std::expected<Operand, Error> read_operand(Reader& r) {
  auto content = r.read_content();
  if (!content) return std::unexpected(std::move(content.error()));
  auto o = operand_from_content(*content);
  if (!o) return std::unexpected(r.error(kOperandMismatch));
  return std::move(*o);
}

std::expected<Condition, Error> read_condition(Reader& r) {
  auto idx = json::begin_variant(r, kConditionNames);
  if (!idx) return std::unexpected(std::move(idx.error()));
  Condition c;
  c.kind = static_cast<Condition::Kind>(*idx);
  if (auto ok = read_payload(r, c); !ok) return std::unexpected(std::move(ok.error()));
  if (auto ok = json::end_variant(r); !ok) return std::unexpected(std::move(ok.error()));
  return c;
}

}  // namespace velmor::backtest
