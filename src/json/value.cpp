/*
 * Implements the Value accessors, lookup and insertion in sorted objects, whole-document parsing
 * and the short descriptions used in messages. A Value holds a variant whose alternative index
 * equals the Kind enumerator, so kind() and every std::get<N> here refer to the same alternatives.
 * The typed accessors abort the process on a kind mismatch instead of returning an error. find and
 * insert rely on members being in byte order of key, the form that parse produces through
 * Reader::read_value.
 */
#include "json/value.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "json/messages.hpp"
#include "json/reader.hpp"

namespace velmor::json {
namespace {

// Never returns, so the accessors need no fallback value after the check.
[[noreturn]] void wrong_kind(const char* what) {
  std::fprintf(stderr, "json::Value: %s on a value of another kind\n", what);
  std::abort();
}

// A mixed comparator lets lower_bound compare a stored member with a string_view key without
// building a std::string.
struct KeyLess {
  bool operator()(const Member& m, std::string_view k) const { return std::string_view(m.first) < k; }
};

}  // namespace

// Indices 2, 3 and 4 are the variant positions that kind() maps to Unsigned, Negative and Float.
Value::Value(Number n) {
  switch (n.kind) {
    case Number::Kind::Unsigned: data_.emplace<2>(n.u); break;
    case Number::Kind::Negative: data_.emplace<3>(n.i); break;
    case Number::Kind::Float: data_.emplace<4>(n.f); break;
  }
}

bool Value::as_bool() const {
  if (!is_bool()) wrong_kind("as_bool");
  return std::get<1>(data_);
}
std::uint64_t Value::as_unsigned() const {
  if (kind() != Kind::Unsigned) wrong_kind("as_unsigned");
  return std::get<2>(data_);
}
std::int64_t Value::as_negative() const {
  if (kind() != Kind::Negative) wrong_kind("as_negative");
  return std::get<3>(data_);
}
double Value::as_float() const {
  if (kind() != Kind::Float) wrong_kind("as_float");
  return std::get<4>(data_);
}
Number Value::as_number() const {
  switch (kind()) {
    case Kind::Unsigned: return Number::from_unsigned(std::get<2>(data_));
    case Kind::Negative: return Number::from_negative(std::get<3>(data_));
    case Kind::Float: return Number::from_float(std::get<4>(data_));
    // wrong_kind is noreturn, so no return is needed after the switch.
    default: wrong_kind("as_number");
  }
}
double Value::to_f64() const { return as_number().to_f64(); }
const std::string& Value::as_string() const {
  if (!is_string()) wrong_kind("as_string");
  return std::get<5>(data_);
}
std::string& Value::as_string() {
  if (!is_string()) wrong_kind("as_string");
  return std::get<5>(data_);
}
const Array& Value::as_array() const {
  if (!is_array()) wrong_kind("as_array");
  return std::get<6>(data_);
}
Array& Value::as_array() {
  if (!is_array()) wrong_kind("as_array");
  return std::get<6>(data_);
}
const Object& Value::as_object() const {
  if (!is_object()) wrong_kind("as_object");
  return std::get<7>(data_);
}
Object& Value::as_object() {
  if (!is_object()) wrong_kind("as_object");
  return std::get<7>(data_);
}

const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  const Object& o = std::get<7>(data_);
  // Binary search. In an unsorted object from read_content, a present key can be missed.
  auto it = std::lower_bound(o.begin(), o.end(), key, KeyLess{});
  if (it == o.end() || it->first != key) return nullptr;
  return &it->second;
}

Value* Value::find(std::string_view key) {
  // The non-const overload reuses the const search. Casting the const away is sound because *this
  // is not const here.
  return const_cast<Value*>(static_cast<const Value&>(*this).find(key));
}

void Value::insert(std::string key, Value v) {
  Object& o = as_object();
  // lower_bound gives the first member whose key is not less than key. An equal key means its
  // value is replaced. Otherwise that position keeps the order: with keys a and c, inserting b
  // lands before c.
  auto it = std::lower_bound(o.begin(), o.end(), std::string_view(key), KeyLess{});
  if (it != o.end() && it->first == key) {
    it->second = std::move(v);
    return;
  }
  o.emplace(it, std::move(key), std::move(v));
}

void Value::push_back(Value v) { as_array().push_back(std::move(v)); }

std::expected<Value, Error> parse(std::string_view text) {
  Reader r(text);
  auto v = r.read_value();
  // finish() runs only after a value was read, and its error is returned in place of the value.
  if (!v) return v;
  if (auto ok = r.finish(); !ok) return std::unexpected(std::move(ok.error()));
  return v;
}

std::string describe(const Value& v) {
  switch (v.kind()) {
    case Kind::Null: return std::string(DESCRIBE_NULL);
    case Kind::Bool: return describe_bool(v.as_bool());
    case Kind::Unsigned:
    case Kind::Negative:
    case Kind::Float: return describe_number(v.as_number());
    case Kind::String: return describe_string(v.as_string());
    case Kind::Array: return std::string(DESCRIBE_SEQ);
    case Kind::Object: return std::string(DESCRIBE_MAP);
  }
  // Reached only if kind() yields a value outside the enumerators. It gives an empty string.
  return {};
}

}  // namespace velmor::json
