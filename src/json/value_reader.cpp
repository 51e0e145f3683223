/*
 * Converts nodes of a parsed Value into integers, floats, booleans, strings and enumeration
 * indices, returning Errors without positions. Each converter checks the kind first, giving
 * "invalid type", and then the range, giving "invalid value", so a wrong kind and an out-of-range
 * number produce different messages. find_name is the linear lookup shared by the variant readers;
 * it returns names.size() to mean not found. The variant readers scan the members directly rather
 * than using find(), so they also work on unsorted, buffered content.
 */
#include "json/value_reader.hpp"

#include <limits>

namespace velmor::json {
namespace {

// Wraps a message as a plain Error, to shorten the many failing returns below.
std::unexpected<Error> fail(std::string message) { return std::unexpected(Error::plain(std::move(message))); }

}  // namespace

std::size_t find_name(std::span<const std::string_view> names, std::string_view s) {
  // The scan returns the first match, so a name listed twice maps to its earlier index.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == s) return i;
  return names.size();
}

Error value_invalid_type(const Value& v, std::string_view expected) {
  return Error::plain(invalid_type(describe(v), expected));
}

std::expected<double, Error> value_f64(const Value& v) {
  // Any number kind is accepted. A large integer such as 2^53 + 1 becomes the nearest double,
  // 2^53.
  if (!v.is_number()) return std::unexpected(value_invalid_type(v, "f64"));
  return v.to_f64();
}

std::expected<std::int64_t, Error> value_i64(const Value& v) {
  switch (v.kind()) {
    case Kind::Unsigned:
      // Unsigned values above INT64_MAX, such as 9223372036854775808, have the right kind but the
      // wrong range. A Negative always fits, since it is stored as int64.
      if (v.as_unsigned() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return fail(invalid_value(describe(v), "i64"));
      return static_cast<std::int64_t>(v.as_unsigned());
    case Kind::Negative: return v.as_negative();
    default: return std::unexpected(value_invalid_type(v, "i64"));
  }
}

std::expected<std::uint64_t, Error> value_u64(const Value& v) {
  switch (v.kind()) {
    case Kind::Unsigned: return v.as_unsigned();
    // A negative integer is a number of the right family but never in range, so this is "invalid
    // value" rather than "invalid type".
    case Kind::Negative: return fail(invalid_value(describe(v), "u64"));
    default: return std::unexpected(value_invalid_type(v, "u64"));
  }
}

std::expected<std::uint32_t, Error> value_u32(const Value& v) {
  switch (v.kind()) {
    case Kind::Unsigned:
      // For example, 4294967296 is one past the largest u32 and is rejected here.
      if (v.as_unsigned() > std::numeric_limits<std::uint32_t>::max()) return fail(invalid_value(describe(v), "u32"));
      return static_cast<std::uint32_t>(v.as_unsigned());
    case Kind::Negative: return fail(invalid_value(describe(v), "u32"));
    default: return std::unexpected(value_invalid_type(v, "u32"));
  }
}

std::expected<bool, Error> value_bool(const Value& v) {
  if (!v.is_bool()) return std::unexpected(value_invalid_type(v, "a boolean"));
  return v.as_bool();
}

std::expected<std::string, Error> value_string(const Value& v) {
  if (!v.is_string()) return std::unexpected(value_invalid_type(v, "a string"));
  return v.as_string();
}

std::expected<std::size_t, Error> value_unit_variant(const Value& v, std::span<const std::string_view> names) {
  const std::string* name = nullptr;
  const Value* payload = nullptr;
  if (v.is_string()) {
    name = &v.as_string();
  } else if (v.is_object()) {
    // Both an empty object and one with two or more members fail here, before any name is looked
    // at.
    if (v.as_object().size() != 1) return fail(invalid_value(DESCRIBE_MAP, "map with a single key"));
    name = &v.as_object().front().first;
    payload = &v.as_object().front().second;
  } else {
    return std::unexpected(value_invalid_type(v, "string or map"));
  }
  // The name is checked before the payload, so an unknown name is reported even when its payload
  // is also not null.
  const std::size_t idx = find_name(names, *name);
  if (idx == names.size()) return fail(unknown_variant(*name, names));
  if (payload && !payload->is_null()) return std::unexpected(value_invalid_type(*payload, "unit"));
  return idx;
}

std::expected<std::size_t, Error> value_tag(const Value& v, std::string_view tag_key,
                                            std::span<const std::string_view> names,
                                            std::string_view expecting) {
  const Value* tag = nullptr;
  if (v.is_object()) {
    // Every member is scanned, so a repeated tag key is caught and unsorted content from
    // read_content works too.
    for (const Member& m : v.as_object()) {
      if (m.first != tag_key) continue;
      if (tag) return fail(duplicate_field(tag_key));
      tag = &m.second;
      // Checked where it stands: a bad tag is reported before anything else.
      if (!tag->is_string()) return std::unexpected(value_invalid_type(*tag, "variant identifier"));
      // Each tag is validated where it is found, so an unknown first tag is reported before a
      // later duplicate.
      if (find_name(names, tag->as_string()) == names.size()) return fail(unknown_variant(tag->as_string(), names));
    }
  } else if (v.is_array()) {
    // An empty array leaves tag null, which is reported below as the missing tag_key.
    if (!v.as_array().empty()) {
      tag = &v.as_array().front();
      if (!tag->is_string()) return std::unexpected(value_invalid_type(*tag, "variant identifier"));
    }
  } else {
    return std::unexpected(value_invalid_type(v, expecting));
  }
  if (!tag) return fail(missing_field(tag_key));
  // The object path already checked the name; here both forms get their index, and the array form
  // is checked for the first time.
  const std::size_t idx = find_name(names, tag->as_string());
  if (idx == names.size()) return fail(unknown_variant(tag->as_string(), names));
  return idx;
}

}  // namespace velmor::json
