/*
 * Exercises the reader's scalar accessors. Every number literal is read as f64, i64 and u32, and
 * the value or error message is compared as text. Random doubles are checked bit for bit against
 * std::from_chars. Strings, booleans and null probes are read in turn from one input to check
 * positions and the line and column in errors.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace velmor::json {
namespace reader_scalars_test {

// The verdict of one field type on a literal: its value, or the message.
template <class T>
std::string verdict(std::string_view text, std::expected<T, Error> (Reader::*read)()) {
  // A fresh reader per call keeps the cases independent.
  Reader r(text);
  auto v = (r.*read)();
  // The bare message, without position, so the table can hold plain strings.
  if (!v) return v.error().message;
  if constexpr (std::is_same_v<T, double>) {
    // Doubles are formatted by number_text, which gives 0.0 for zero and 9.223372036854776e+18 for
    // large values, as the table shows.
    return "= " + number_text(*v);
  } else {
    std::string out = "= ";
    // 24 bytes hold any 64-bit integer with its sign, which needs at most 20 characters.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, *v);
    out.append(buf, static_cast<std::size_t>(res.ptr - buf));
    return out;
  }
}

struct LiteralCase {
  const char* text;
  const char* f64;
  const char* i64;
  const char* u32;
};

TEST(ReadScalars, NumberLiteralVerdicts) {
  // Integer targets refuse anything scanned as a float, even a whole 1.0 or -0, with invalid type.
  // An integer outside the target's range gives invalid value. 18446744073709551616 exceeds u64,
  // so it is scanned as a float, and both integer targets report a floating point. 1e400 is out of
  // range for every target.
  const LiteralCase cases[] = {
      {"0", "= 0.0", "= 0", "= 0"},
      {"7", "= 7.0", "= 7", "= 7"},
      {"-0", "= -0.0", "invalid type: floating point `-0.0`, expected i64",
       "invalid type: floating point `-0.0`, expected u32"},
      {"-1", "= -1.0", "= -1", "invalid value: integer `-1`, expected u32"},
      {"1.0", "= 1.0", "invalid type: floating point `1.0`, expected i64",
       "invalid type: floating point `1.0`, expected u32"},
      {"1e0", "= 1.0", "invalid type: floating point `1.0`, expected i64",
       "invalid type: floating point `1.0`, expected u32"},
      {"20.0", "= 20.0", "invalid type: floating point `20.0`, expected i64",
       "invalid type: floating point `20.0`, expected u32"},
      {"4294967295", "= 4294967295.0", "= 4294967295", "= 4294967295"},
      {"4294967296", "= 4294967296.0", "= 4294967296", "invalid value: integer `4294967296`, expected u32"},
      {"9223372036854775807", "= 9.223372036854776e+18", "= 9223372036854775807",
       "invalid value: integer `9223372036854775807`, expected u32"},
      {"9223372036854775808", "= 9.223372036854776e+18",
       "invalid value: integer `9223372036854775808`, expected i64",
       "invalid value: integer `9223372036854775808`, expected u32"},
      {"-9223372036854775808", "= -9.223372036854776e+18", "= -9223372036854775808",
       "invalid value: integer `-9223372036854775808`, expected u32"},
      {"18446744073709551615", "= 1.8446744073709552e+19",
       "invalid value: integer `18446744073709551615`, expected i64",
       "invalid value: integer `18446744073709551615`, expected u32"},
      {"18446744073709551616", "= 1.8446744073709552e+19",
       "invalid type: floating point `1.8446744073709552e+19`, expected i64",
       "invalid type: floating point `1.8446744073709552e+19`, expected u32"},
      {"1e-400", "= 0.0", "invalid type: floating point `0.0`, expected i64",
       "invalid type: floating point `0.0`, expected u32"},
      {"1e400", "number out of range", "number out of range", "number out of range"},
      {"-1e400", "number out of range", "number out of range", "number out of range"},
      {"5e-324", "= 5e-324", "invalid type: floating point `5e-324`, expected i64",
       "invalid type: floating point `5e-324`, expected u32"},
      {"null", "invalid type: null, expected f64", "invalid type: null, expected i64",
       "invalid type: null, expected u32"},
      {"\"5\"", "invalid type: string \"5\", expected f64", "invalid type: string \"5\", expected i64",
       "invalid type: string \"5\", expected u32"},
      {"true", "invalid type: boolean `true`, expected f64", "invalid type: boolean `true`, expected i64",
       "invalid type: boolean `true`, expected u32"},
      {"[5]", "invalid type: sequence, expected f64", "invalid type: sequence, expected i64",
       "invalid type: sequence, expected u32"},
      {"{}", "invalid type: map, expected f64", "invalid type: map, expected i64", "invalid type: map, expected u32"},
      {"+1", "expected value", "expected value", "expected value"},
      {".5", "expected value", "expected value", "expected value"},
      {"00", "invalid number", "invalid number", "invalid number"},
  };
  // Each literal is read three times, once per target type.
  for (const auto& c : cases) {
    EXPECT_EQ(verdict<double>(c.text, &Reader::read_f64), c.f64) << c.text;
    EXPECT_EQ(verdict<std::int64_t>(c.text, &Reader::read_i64), c.i64) << c.text;
    EXPECT_EQ(verdict<std::uint32_t>(c.text, &Reader::read_u32), c.u32) << c.text;
  }
  // u64 takes the full unsigned range that i64 rejects, but still refuses negatives as values and
  // fractions as types.
  EXPECT_EQ(verdict<std::uint64_t>("18446744073709551615", &Reader::read_u64), "= 18446744073709551615");
  EXPECT_EQ(verdict<std::uint64_t>("-1", &Reader::read_u64), "invalid value: integer `-1`, expected u64");
  EXPECT_EQ(verdict<std::uint64_t>("1.5", &Reader::read_u64), "invalid type: floating point `1.5`, expected u64");
}

// Every float reads back bit for bit from its shortest and its 17-digit
// text, and short decimal literals read as the correctly rounded value.
TEST(ReadScalars, FloatsAreCorrectlyRounded) {
  // A fixed seed makes any failing text reproducible.
  std::mt19937_64 rng(12345);
  char buf[64];
  auto check = [&](std::string_view text) {
    double want = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), want);
    Reader r(text);
    auto got = r.read_f64();
    ASSERT_TRUE(got) << text;
    // Comparing bit patterns also tells -0.0 from 0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*got), std::bit_cast<std::uint64_t>(want)) << text;
  };
  for (int i = 0; i < 20000; ++i) {
    const double d = std::bit_cast<double>(rng());
    // Random bit patterns include NaNs and infinities, which have no JSON literal.
    if (!std::isfinite(d)) continue;
    auto r1 = std::to_chars(buf, buf + sizeof buf, d);
    check(std::string_view(buf, static_cast<std::size_t>(r1.ptr - buf)));
    // Precision 16 in scientific form gives 17 significant digits.
    auto r2 = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 16);
    check(std::string_view(buf, static_cast<std::size_t>(r2.ptr - buf)));
  }
  for (int i = 0; i < 20000; ++i) {
    // Prices like 12345.678 and small exponents: the exact fast path.
    const auto mant = rng() % 100000000000ull;
    const int exp = static_cast<int>(rng() % 50) - 25;
    std::string s = std::to_string(mant);
    s += "e";
    s += std::to_string(exp);
    check(s);
    // mant % 1000 is not zero-padded, so 12345005 gives 12345.5 rather than 12345.005; that is
    // still a valid literal checked against its own from_chars value.
    std::string p = std::to_string(mant / 1000) + "." + std::to_string(mant % 1000);
    check(p);
  }
}

TEST(ReadScalars, StringsAndBooleans) {
  // One reader walks the whole input, so each read starts where the previous one stopped.
  Reader r(R"( "a\"b"  true false "x" 1)");
  EXPECT_EQ(*r.read_string(), "a\"b");
  EXPECT_TRUE(*r.read_bool());
  EXPECT_FALSE(*r.read_bool());
  auto b = r.read_bool();
  ASSERT_FALSE(b);
  // Column 23 is the closing quote of "x": the error points at the last byte read, counted from 1.
  EXPECT_EQ(b.error().display(), "invalid type: string \"x\", expected a boolean at line 1 column 23");
  auto s = r.read_str();
  ASSERT_FALSE(s);
  // The failed read_bool still consumed "x", since this error reports the 1 at column 25.
  EXPECT_EQ(s.error().display(), "invalid type: integer `1`, expected a string at line 1 column 25");
}

TEST(ReadScalars, TakeNull) {
  Reader r(" null 5 nul");
  EXPECT_TRUE(*r.take_null());
  // The 5 is not null: take_null answers false and leaves it for read_u32.
  EXPECT_FALSE(*r.take_null());
  EXPECT_EQ(*r.read_u32(), 5u);
  // The input ends inside "nul", so the error is an EOF, not a wrong type.
  auto e = r.take_null();
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().message, "EOF while parsing a value");
}

}  // namespace
}  // namespace velmor::json
