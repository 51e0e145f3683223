/*
 * Tests the JSON writer's number formatting, string escaping, whole-value serialisation and
 * streaming record writers. Number texts are checked in two ways. A table fixes the exact spelling
 * at the notation boundaries. Generated values check the digits against std::to_chars and
 * round-trip them through std::from_chars. digits_of reduces both notations to significant digits
 * plus an exponent, so positional and scientific texts can be compared. Each test builds its own
 * values and output, with no state shared between them.
 */
#include "json/writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

namespace velmor::json {
namespace writer_test {

// The table pins the switch points: 0.00001 stays positional while 1e-6 takes an exponent, and
// 999999999999999.9 stays positional while 1e16 becomes "1e+16". Integral values keep ".0". NaN
// and both infinities become null, since JSON has no spelling for them.
TEST(WriteNumber, JsonNumberText) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.00001, "0.00001"},
      {0.000012345, "0.000012345"},
      {1e-6, "1e-6"},
      {1.2345e-6, "1.2345e-6"},
      {1e15, "1000000000000000.0"},
      {999999999999999.9, "999999999999999.9"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {-1.5e16, "-1.5e+16"},
      {5e-324, "5e-324"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {123.456, "123.456"},
      {20.0, "20.0"},
      {10000.0, "10000.0"},
      {18446744073709551616.0, "1.8446744073709552e+19"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {1e100, "1e+100"},
      {0.30000000000000004, "0.30000000000000004"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {inf, "null"},
      {-inf, "null"},
  };
  // The streamed expected text labels a failure with its case.
  for (const auto& c : cases) EXPECT_EQ(number_text(c.v), c.text) << c.text;
}

// Significant digits (no leading or trailing zeros) and the decimal
// exponent of the first one, read off a number text in either notation.
std::pair<std::string, int> digits_of(std::string_view t) {
  // The sign is not part of the digits; the bit-exact round trip in check covers it, including
  // -0.0.
  if (!t.empty() && t[0] == '-') t.remove_prefix(1);
  int exp = 0;
  // The exponent text may carry '+', '-' or neither; it is parsed unsigned and negated by hand.
  if (const auto e = t.find('e'); e != std::string_view::npos) {
    std::string_view x = t.substr(e + 1);
    const bool neg = x[0] == '-';
    if (x[0] == '+' || x[0] == '-') x.remove_prefix(1);
    std::from_chars(x.data(), x.data() + x.size(), exp);
    if (neg) exp = -exp;
    t = t.substr(0, e);
  }
  const auto point = t.find('.');
  const int int_len = static_cast<int>(point == std::string_view::npos ? t.size() : point);
  std::string all;
  for (char c : t)
    if (c != '.') all += c;
  const auto first = all.find_first_not_of('0');
  // All-zero digits map to {"0", 0}, so "0.0" and "0e+00" compare equal.
  if (first == std::string::npos) return {"0", 0};
  std::string sig = all.substr(first);
  // Trailing zeros are cut, so "1000000000000000.0" and "1e+15" both give "1".
  sig.erase(sig.find_last_not_of('0') + 1);
  // For "0.00001": int_len 1, all "000001", first 5, giving ("1", 0+1-1-5 = -5); for "1.2345e-6":
  // exp -6, first 0, giving ("12345", -6).
  return {sig, exp + int_len - 1 - static_cast<int>(first)};
}

// The writer's digits are the standard library's shortest digits, on
// random bit patterns (every exponent, subnormals included), on short
// decimals such as prices, and on the integers around 2^53.
// The sanitized build draws a twentieth of the random values: the same
// paths, in seconds rather than minutes.
#ifdef VELMOR_SANITIZED
constexpr int RANDOM_DRAWS = 100'000;
#else
constexpr int RANDOM_DRAWS = 2'000'000;
#endif

TEST(WriteNumber, ShortestDigitsAgreeWithToChars) {
  // A fixed seed makes every run draw the same values, so a failure reproduces.
  std::uint64_t s = 0x9e3779b97f4a7c15ULL;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  };
  // Non-finite draws are skipped because their text is null. Scientific to_chars gives the
  // shortest round-trip digits to compare against. from_chars must then consume the whole text and
  // restore the exact bits.
  auto check = [](double v) {
    if (!std::isfinite(v)) return;
    char ref[64];
    const auto r = std::to_chars(ref, ref + sizeof ref, v, std::chars_format::scientific);
    const std::string ours = number_text(v);
    ASSERT_EQ(digits_of(ours), digits_of(std::string_view(ref, r.ptr))) << ours;
    double back = 0.0;
    const auto b = std::from_chars(ours.data(), ours.data() + ours.size(), back);
    ASSERT_EQ(b.ptr, ours.data() + ours.size()) << ours;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << ours;
  };
  // Raw 64-bit patterns reach every exponent, subnormals included.
  for (int i = 0; i < RANDOM_DRAWS; ++i) check(std::bit_cast<double>(next()));
  for (int i = 0; i < RANDOM_DRAWS / 2; ++i) {
    // Whole cents from 0 to 999999.99.
    const double cents = static_cast<double>(next() % 100'000'000) / 100.0;
    check(cents);
    // Integers below 1e15 scaled by 1e-14, so up to 15 significant digits below 10.
    check(static_cast<double>(next() % 1'000'000'000'000'000ULL) / 1e14);
  }
  // Around 2^53, consecutive integers stop all being representable.
  for (std::uint64_t k = (1ULL << 53) - 1000; k < (1ULL << 53) + 1000; ++k) check(static_cast<double>(k));
  // Every power of two from 2^-1074 up, with both neighbours.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    check(p);
    check(std::nextafter(p, 0.0));
    check(std::nextafter(p, 1e308));
  }
  // Powers of ten and their neighbours, where digit counts change.
  for (int e = -323; e <= 308; ++e) {
    const double p = std::pow(10.0, e);
    check(p);
    check(std::nextafter(p, 0.0));
    check(std::nextafter(p, 1e308));
  }
}

// The buffer form is what the string form appends; the longest texts fit
// NUMBER_MAX.
TEST(WriteNumber, IntoABuffer) {
  const double cases[] = {-1.2345678901234567e-308, -2.2250738585072014e-308, -0.000012345678901234567,
                          -123456789012345.67,      -1.7976931348623157e308,  -5e-324,
                          0.1,                      1e15,                     -0.0};
  std::size_t longest = 0;
  for (double v : cases) {
    // Eight spare '#' bytes reveal any write past the returned end.
    char buf[NUMBER_MAX + 8];
    std::fill(std::begin(buf), std::end(buf), '#');
    char* end = write_number(buf, v);
    const auto len = static_cast<std::size_t>(end - buf);
    EXPECT_LE(len, NUMBER_MAX);
    EXPECT_EQ(buf[len], '#');
    EXPECT_EQ(std::string(buf, end), number_text(v));
    longest = std::max(longest, len);
  }
  EXPECT_EQ(longest, 24u);  // "-1.2345678901234567e-308"
  std::string out = "x";
  // The string form appends after existing content.
  write_number(out, 2.5);
  EXPECT_EQ(out, "x2.5");
}

// Unlike number_text, this never uses an exponent and drops ".0" on integral values. So 1e300 is
// '1' with 300 zeros (301 chars), and 5e-324 is "0." plus 323 zeros plus '5' (326 chars).
TEST(FormatPlainNumber, PositionalNotation) {
  EXPECT_EQ(format_plain_number(2.5), "2.5");
  EXPECT_EQ(format_plain_number(3.0), "3");
  EXPECT_EQ(format_plain_number(0.0), "0");
  EXPECT_EQ(format_plain_number(-0.0), "-0");
  EXPECT_EQ(format_plain_number(-3.0), "-3");
  EXPECT_EQ(format_plain_number(1e-7), "0.0000001");
  EXPECT_EQ(format_plain_number(2.0000000000000004), "2.0000000000000004");
  EXPECT_EQ(format_plain_number(4294967296.5), "4294967296.5");
  EXPECT_EQ(format_plain_number(2147483648.0), "2147483648");
  std::string big(301, '0');
  big[0] = '1';
  EXPECT_EQ(format_plain_number(1e300), big);
  std::string tiny(326, '0');
  tiny[1] = '.';
  tiny.back() = '5';
  EXPECT_EQ(format_plain_number(5e-324), tiny);
}

TEST(WriteString, Escapes) {
  std::string out;
  write_string(out, std::string("a\"b\\c\b\f\n\r\t\x01\x1f\x7f \xc3\xa9/", 17));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xc3\xa9/\"");
  out.clear();
  write_string(out, std::string(1, '\0'));
  EXPECT_EQ(out, "\"\\u0000\"");
}

// from_float(5.0) writes "5.0" while from_unsigned(5) writes "5", so the float kind survives;
// Value() writes null.
TEST(WriteValue, KindsAndCommas) {
  Object o;
  o.emplace_back("a", Value::from_unsigned(5));
  o.emplace_back("b", Value::from_float(5.0));
  o.emplace_back("c", Value::from_negative(-7));
  o.emplace_back("d", Value(Array{Value(), Value(true), Value("x")}));
  o.emplace_back("e", Value::empty_object());
  EXPECT_EQ(to_json(Value(std::move(o))), R"({"a":5,"b":5.0,"c":-7,"d":[null,true,"x"],"e":{}})");
}

// Members and elements come out in call order, with commas added between them. The inner list is
// closed before the outer object because both append to the same string.
TEST(RecordWriters, DeclaredOrder) {
  std::string out;
  ObjectWriter point(out);
  write_i64(point.key("time"), -60);
  write_number(point.key("equity"), 10000.0);
  ArrayWriter list(point.key("list"));
  write_u64(list.next(), 1);
  write_bool(list.next(), false);
  write_null(list.next());
  list.close();
  point.close();
  EXPECT_EQ(out, R"({"time":-60,"equity":10000.0,"list":[1,false,null]})");
}

}  // namespace
}  // namespace velmor::json
