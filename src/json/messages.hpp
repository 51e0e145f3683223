#pragma once
// The reader's message texts, shared by the text reader and the readers of
// parsed values.
//
//   invalid_type(describe_number(n), "u32")   // "invalid type: integer `5`, expected u32"
//   unknown_variant("x", NAMES)               // "unknown variant `x`, expected `a` or `b`"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/number.hpp"

namespace velmor::json {

// Descriptions of offending values.
std::string describe_number(const Number& n);      // "integer `5`", "floating point `1.0`"
std::string describe_string(std::string_view s);   // string "a\"b" (debug escapes)
std::string describe_bool(bool b);                 // "boolean `true`"
inline constexpr std::string_view DESCRIBE_NULL = "null";
inline constexpr std::string_view DESCRIBE_SEQ = "sequence";
inline constexpr std::string_view DESCRIBE_MAP = "map";

std::string invalid_type(std::string_view unexpected, std::string_view expected);
std::string invalid_value(std::string_view unexpected, std::string_view expected);
std::string invalid_length(std::uint64_t len, std::string_view expected);
std::string missing_field(std::string_view field);
std::string duplicate_field(std::string_view field);
// "unknown variant `{}`, expected {}" with "`a`", "`a` or `b`" or
// "one of `a`, `b`, `c`"; "there are no variants" for an empty list.
std::string unknown_variant(std::string_view variant, std::span<const std::string_view> names);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string one_of(std::span<const std::string_view> names);
// "1 element in sequence", "{} elements in sequence".
std::string elements_in_sequence(std::uint64_t n);

// Syntax messages.
namespace syntax {
inline constexpr std::string_view EOF_VALUE = "EOF while parsing a value";
inline constexpr std::string_view EOF_LIST = "EOF while parsing a list";
inline constexpr std::string_view EOF_OBJECT = "EOF while parsing an object";
inline constexpr std::string_view EOF_STRING = "EOF while parsing a string";
inline constexpr std::string_view EXPECTED_VALUE = "expected value";
inline constexpr std::string_view EXPECTED_IDENT = "expected ident";
inline constexpr std::string_view EXPECTED_COLON = "expected `:`";
inline constexpr std::string_view EXPECTED_LIST_COMMA_OR_END = "expected `,` or `]`";
inline constexpr std::string_view EXPECTED_OBJECT_COMMA_OR_END = "expected `,` or `}`";
inline constexpr std::string_view KEY_MUST_BE_STRING = "key must be a string";
inline constexpr std::string_view TRAILING_COMMA = "trailing comma";
inline constexpr std::string_view TRAILING_CHARACTERS = "trailing characters";
inline constexpr std::string_view INVALID_NUMBER = "invalid number";
inline constexpr std::string_view NUMBER_OUT_OF_RANGE = "number out of range";
inline constexpr std::string_view INVALID_ESCAPE = "invalid escape";
inline constexpr std::string_view UNEXPECTED_END_OF_HEX_ESCAPE = "unexpected end of hex escape";
inline constexpr std::string_view LONE_LEADING_SURROGATE = "lone leading surrogate in hex escape";
inline constexpr std::string_view INVALID_UNICODE_CODE_POINT = "invalid unicode code point";
inline constexpr std::string_view CONTROL_CHARACTER = "control character (\\u0000-\\u001F) found while parsing a string";
inline constexpr std::string_view RECURSION_LIMIT = "recursion limit exceeded";
}  // namespace syntax

// Arrays and objects may nest this deep (the outermost is level 1).
inline constexpr int MAX_DEPTH = 127;

}  // namespace velmor::json
