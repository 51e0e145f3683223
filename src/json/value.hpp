#pragma once
// JSON value tree.
//
//   auto v = json::parse(text);            // std::expected<Value, Error>
//   if (!v) return v.error();              // message with line and column
//   if (const Value* cmd = v->find("cmd"); cmd && cmd->is_string()) ...
//   json::describe(*v)                     // "map", "integer `5`", ...
//
// parse() keeps every number's kind (unsigned integer, negative integer,
// float; "-0" is the float -0.0), sorts object keys in byte order and keeps
// the last value of a repeated key; nesting is limited to 127 levels.
// A Value built by the text reader's read_content() instead keeps the
// members of each object in input order, duplicates included; find() is
// only for sorted objects (parsed or built with insert()).
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/error.hpp"
#include "json/number.hpp"

namespace velmor::json {

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Negative, Float, String, Array, Object };

class Value;
using Array = std::vector<Value>;
using Member = std::pair<std::string, Value>;
using Object = std::vector<Member>;

class Value {
 public:
  Value() noexcept = default;  // null
  Value(std::nullptr_t) noexcept {}
  explicit Value(bool b) : data_(std::in_place_index<1>, b) {}
  explicit Value(Number n);
  explicit Value(std::string s) : data_(std::in_place_index<5>, std::move(s)) {}
  explicit Value(std::string_view s) : data_(std::in_place_index<5>, std::string(s)) {}
  explicit Value(const char* s) : data_(std::in_place_index<5>, std::string(s)) {}
  explicit Value(Array a) : data_(std::in_place_index<6>, std::move(a)) {}
  explicit Value(Object o) : data_(std::in_place_index<7>, std::move(o)) {}

  static Value from_unsigned(std::uint64_t v) { return Value(Number::from_unsigned(v)); }
  static Value from_negative(std::int64_t v) { return Value(Number::from_negative(v)); }  // v < 0
  static Value from_float(double v) { return Value(Number::from_float(v)); }
  static Value empty_object() { return Value(Object{}); }
  static Value empty_array() { return Value(Array{}); }

  Kind kind() const noexcept { return static_cast<Kind>(data_.index()); }
  bool is_null() const noexcept { return kind() == Kind::Null; }
  bool is_bool() const noexcept { return kind() == Kind::Bool; }
  bool is_number() const noexcept {
    return kind() == Kind::Unsigned || kind() == Kind::Negative || kind() == Kind::Float;
  }
  bool is_integer() const noexcept { return kind() == Kind::Unsigned || kind() == Kind::Negative; }
  bool is_string() const noexcept { return kind() == Kind::String; }
  bool is_array() const noexcept { return kind() == Kind::Array; }
  bool is_object() const noexcept { return kind() == Kind::Object; }

  // Accessors: the kind must match (checked; a mismatch aborts).
  bool as_bool() const;
  std::uint64_t as_unsigned() const;
  std::int64_t as_negative() const;
  double as_float() const;
  Number as_number() const;  // any number kind
  double to_f64() const;     // any number kind, as the nearest float
  const std::string& as_string() const;
  std::string& as_string();
  const Array& as_array() const;
  Array& as_array();
  const Object& as_object() const;
  Object& as_object();

  // Member lookup in a sorted object; nullptr when absent or not an object.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets a member of a sorted object (this must be an object), keeping the
  // keys in byte order; replaces the value of an existing key.
  void insert(std::string key, Value v);
  // Appends to an array (this must be an array).
  void push_back(Value v);

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> data_;
};

// Parses one JSON document (white space around it allowed).
std::expected<Value, Error> parse(std::string_view text);

// The value's description in reader messages: "null", "boolean `true`",
// "integer `5`", "floating point `20.0`", "string \"...\"", "sequence", "map".
std::string describe(const Value& v);

}  // namespace velmor::json
