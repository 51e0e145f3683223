/*
 * Pins the exact wording of the JSON layer's error texts: how a string or a number is described
 * inside a message, and the fixed templates for unknown variants, wrong types and values, lengths,
 * missing or repeated fields and sequence counts.
 */
#include "json/messages.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace velmor::json {
namespace messages_test {

TEST(DescribeString, DebugEscapes) {
  EXPECT_EQ(describe_string("t1"), "string \"t1\"");
  EXPECT_EQ(describe_string(std::string("a\"b\\\t\n\r\0\x01\x1f\x7f \xc3\xa9\xc2\x85", 16)),
            "string \"a\\\"b\\\\\\t\\n\\r\\0\\u{1}\\u{1f}\\u{7f} \xc3\xa9\\u{85}\"");
}

TEST(DescribeNumber, Kinds) {
  EXPECT_EQ(describe_number(Number::from_unsigned(18446744073709551615u)), "integer `18446744073709551615`");
  EXPECT_EQ(describe_number(Number::from_negative(INT64_MIN)), "integer `-9223372036854775808`");
  // A whole float keeps its .0, so it never reads like an integer.
  EXPECT_EQ(describe_number(Number::from_float(1.0)), "floating point `1.0`");
}

TEST(Messages, Templates) {
  constexpr std::array<std::string_view, 1> one{"a"};
  constexpr std::array<std::string_view, 2> two{"buy", "sell"};
  constexpr std::array<std::string_view, 3> three{"kline", "trade", "orderbook"};
  EXPECT_EQ(unknown_variant("x", one), "unknown variant `x`, expected `a`");
  EXPECT_EQ(unknown_variant("Buy", two), "unknown variant `Buy`, expected `buy` or `sell`");
  // Three or more choices switch to the "one of" list, while one or two are joined with "or"; an
  // empty set gets its own sentence.
  EXPECT_EQ(unknown_variant("K", three), "unknown variant `K`, expected one of `kline`, `trade`, `orderbook`");
  EXPECT_EQ(unknown_variant("x", {}), "unknown variant `x`, there are no variants");
  EXPECT_EQ(invalid_type("null", "f64"), "invalid type: null, expected f64");
  EXPECT_EQ(invalid_value("integer `-1`", "u32"), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(invalid_length(4, "struct Candle with 6 elements"), "invalid length 4, expected struct Candle with 6 elements");
  EXPECT_EQ(missing_field("time"), "missing field `time`");
  EXPECT_EQ(duplicate_field("close"), "duplicate field `close`");
  EXPECT_EQ(elements_in_sequence(0), "0 elements in sequence");
  EXPECT_EQ(elements_in_sequence(1), "1 element in sequence");
  EXPECT_EQ(elements_in_sequence(2), "2 elements in sequence");
}

}  // namespace
}  // namespace velmor::json
