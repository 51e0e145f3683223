#pragma once
// Reading records from a parsed Value (no positions in the messages).
//
//   constexpr json::Field<Candle, const json::Value> FIELDS[] = {
//       {"time", json::Presence::Required, json::store<&Candle::time, &json::value_i64>}, ...};
//   constexpr json::Record<Candle, const json::Value> CANDLE{
//       "struct Candle", "struct Candle with 6 elements", FIELDS};
//   Candle c{};
//   auto ok = json::read_record(value, c, CANDLE);   // error().display() has no position
//
// Object form: the members in stored order (byte order for a parsed value);
// a field key reads its value at once, other keys are skipped; then the
// first missing required field in declared order. Array form: elements in
// declared order; a short array is "invalid length {index of the missing
// field}, expected {length_expecting}", a long one, after the fields, is
// "invalid length {whole length}, expected fewer elements in array".
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/fields.hpp"
#include "json/messages.hpp"
#include "json/value.hpp"

namespace velmor::json {

std::expected<double, Error> value_f64(const Value& v);
std::expected<std::int64_t, Error> value_i64(const Value& v);
std::expected<std::uint64_t, Error> value_u64(const Value& v);
std::expected<std::uint32_t, Error> value_u32(const Value& v);
std::expected<bool, Error> value_bool(const Value& v);           // "a boolean"
std::expected<std::string, Error> value_string(const Value& v);  // "a string"

inline std::expected<bool, Error> take_null(const Value& v) { return v.is_null(); }

// "invalid type: {describe(v)}, expected {expected}", without position.
Error value_invalid_type(const Value& v, std::string_view expected);

// Elements of an array ("a sequence" otherwise), each by each(const Value&).
template <class F>
std::expected<void, Error> value_seq(const Value& v, F&& each) {
  if (!v.is_array()) return std::unexpected(value_invalid_type(v, "a sequence"));
  for (const Value& e : v.as_array())
    if (auto ok = each(e); !ok) return ok;
  return {};
}

// Members of an object ("a map" otherwise), each by
// each(const std::string& key, const Value&).
template <class F>
std::expected<void, Error> value_map(const Value& v, F&& each) {
  if (!v.is_object()) return std::unexpected(value_invalid_type(v, "a map"));
  for (const Member& m : v.as_object())
    if (auto ok = each(m.first, m.second); !ok) return ok;
  return {};
}

namespace detail {
enum class Overlong : bool { FewerInArray, InSequence };

template <class T>
std::expected<void, Error> value_record(const Value& v, T& out, const Record<T, const Value>& rec,
                                        std::size_t first_element, Overlong overlong) {
  const std::size_t n = rec.fields.size();
  if (v.is_object()) {
    std::uint64_t seen = 0;
    for (const Member& m : v.as_object()) {
      for (std::size_t i = 0; i < n; ++i) {
        if (rec.fields[i].name != m.first) continue;
        const std::uint64_t bit = std::uint64_t{1} << i;
        // Only buffered content can repeat a key.
        if (seen & bit) return std::unexpected(Error::plain(duplicate_field(rec.fields[i].name)));
        seen |= bit;
        if (auto ok = rec.fields[i].read(m.second, out); !ok) return ok;
        break;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (rec.fields[i].presence == Presence::Required && !(seen & (std::uint64_t{1} << i)))
        return std::unexpected(Error::plain(missing_field(rec.fields[i].name)));
    }
    return {};
  }
  if (v.is_array()) {
    const Array& a = v.as_array();
    const std::size_t len = a.size() > first_element ? a.size() - first_element : 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (i < len) {
        if (auto ok = rec.fields[i].read(a[first_element + i], out); !ok) return ok;
      } else if (rec.fields[i].presence == Presence::Required) {
        return std::unexpected(Error::plain(invalid_length(i, rec.length_expecting)));
      }
    }
    if (len > n) {
      if (overlong == Overlong::FewerInArray)
        return std::unexpected(Error::plain(invalid_length(len, "fewer elements in array")));
      return std::unexpected(Error::plain(invalid_length(len, elements_in_sequence(n))));
    }
    return {};
  }
  return std::unexpected(value_invalid_type(v, rec.expecting));
}
}  // namespace detail

// A record from an object or a positional array.
template <class T>
std::expected<void, Error> read_record(const Value& v, T& out, const Record<T, const Value>& rec) {
  return detail::value_record(v, out, rec, 0, detail::Overlong::FewerInArray);
}

// The index of s in names, or names.size() when it is none of them.
std::size_t find_name(std::span<const std::string_view> names, std::string_view s);

// An enumeration without data from a string, or an object with one key
// naming the value and holding null. "unknown variant" for another name;
// "invalid type: {}, expected unit" for a non-null under the key; "invalid
// value: map, expected map with a single key" for another object; "invalid
// type: {}, expected string or map" for other kinds.
std::expected<std::size_t, Error> value_unit_variant(const Value& v, std::span<const std::string_view> names);

// The tag of an internally tagged value: the member tag_key of an object or
// the first element of an array, a string among names. "invalid type: {},
// expected {expecting}" for another kind, "missing field `{tag_key}`"
// without a tag, "invalid type: {}, expected variant identifier" for a tag
// that is no string, "unknown variant" for an unknown one.
std::expected<std::size_t, Error> value_tag(const Value& v, std::string_view tag_key,
                                            std::span<const std::string_view> names,
                                            std::string_view expecting);

// The fields of an internally tagged variant from the same value: all
// members of an object (the tag is no field and so ignored), or the array
// elements after the tag ("invalid length {}, expected 1 element in
// sequence" when too many).
template <class T>
std::expected<void, Error> read_variant_fields(const Value& v, T& out, const Record<T, const Value>& rec) {
  return detail::value_record(v, out, rec, 1, detail::Overlong::InSequence);
}

}  // namespace velmor::json
