/*
 * Tests parse(), which turns JSON text into a Value tree, and describe(), which names a value for
 * messages. Failures carry a message and a position with positioned set: a line starting at 1 and
 * a column counting bytes on that line. Objects come back with keys in byte order and the last
 * repeat kept. Numbers keep one of three kinds, and nesting has a fixed limit. A random mutation
 * run checks that broken input fails with a position inside the text.
 */
#include "json/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "json/writer.hpp"

namespace velmor::json {
namespace value_test {

struct SyntaxCase {
  std::string text;
  std::string message;
  std::uint64_t line;
  std::uint64_t column;
};

// Column 0 means nothing was read on that line yet, as "" gives 1:0 and "\n" gives 2:0. Otherwise
// the column is the 1-based byte of the fault, as "x" gives 1:1, or the byte count at end of
// input, as "[1,2" gives 1:4.
TEST(Parse, SyntaxMessagesWithPositions) {
  const SyntaxCase cases[] = {
      {"", "EOF while parsing a value", 1, 0},
      {"   ", "EOF while parsing a value", 1, 3},
      {"\n", "EOF while parsing a value", 2, 0},
      {"[1,\n", "EOF while parsing a value", 2, 0},
      {"[1,2", "EOF while parsing a list", 1, 4},
      {"{\"a\":1", "EOF while parsing an object", 1, 6},
      {"{\"a\"", "EOF while parsing an object", 1, 4},
      {"\"abc", "EOF while parsing a string", 1, 4},
      {"[1,\n  x]", "expected value", 2, 3},
      {"x", "expected value", 1, 1},
      {"tru", "EOF while parsing a value", 1, 3},
      {"trux", "expected ident", 1, 4},
      {"[nul]", "expected ident", 1, 5},
      {"{\"a\" 1}", "expected `:`", 1, 6},
      {"[1 2]", "expected `,` or `]`", 1, 4},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}`", 1, 8},
      {"{1:2}", "key must be a string", 1, 2},
      {"[1,]", "trailing comma", 1, 4},
      {"{\"a\":1,}", "trailing comma", 1, 8},
      {"{} x", "trailing characters", 1, 4},
      {"[]]", "trailing characters", 1, 3},
      {"01", "invalid number", 1, 2},
      {"-", "EOF while parsing a value", 1, 1},
      {"-a", "invalid number", 1, 2},
      {"1.", "EOF while parsing a value", 1, 2},
      {"[1.]", "invalid number", 1, 4},
      {"1e", "EOF while parsing a value", 1, 2},
      {"1e+x", "invalid number", 1, 4},
      {"1e400", "number out of range", 1, 5},
      {"[-1.5e309]", "number out of range", 1, 9},
      {"\"\\x\"", "invalid escape", 1, 3},
      {"\"\\u12G4\"", "invalid escape", 1, 7},
      {"\"\\u12", "EOF while parsing a string", 1, 5},
      {"\"\\uDC00\"", "lone leading surrogate in hex escape", 1, 7},
      {"\"\\uD800\\u0041\"", "lone leading surrogate in hex escape", 1, 13},
      {"\"\\uD800\"", "unexpected end of hex escape", 1, 8},
      {"\"\\uD800\\n\"", "unexpected end of hex escape", 1, 9},
      {"\"\xff\"", "invalid unicode code point", 1, 3},
      {"\"\xc0\xaf\"", "invalid unicode code point", 1, 4},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string", 1, 3},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string", 2, 0},
      // A multi-line document: columns restart after each line feed.
      {"{\n  \"a\": [1,\n    2 3]\n}", "expected `,` or `]`", 3, 7},
      {"{\n  \"a\": 1\n}\n\n  5", "trailing characters", 5, 3},
      {"{\"cmd\":\"version\"} x", "trailing characters", 1, 19},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_FALSE(v.has_value()) << c.text;
    EXPECT_EQ(v.error().message, c.message) << c.text;
    EXPECT_EQ(v.error().line, c.line) << c.text;
    EXPECT_EQ(v.error().column, c.column) << c.text;
    EXPECT_TRUE(v.error().positioned);
  }
}

TEST(Parse, DisplayAppendsThePosition) {
  auto v = parse("{\"cmd\":\"version\"} x");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().display(), "trailing characters at line 1 column 19");
}

TEST(Parse, WhiteSpaceAroundTheDocument) {
  auto v = parse(" \t\r\n{\"cmd\":\"version\"}  \n\n ");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("cmd")->as_string(), "version");
}

TEST(Parse, ObjectsSortKeysAndKeepTheLastRepeat) {
  // Keys sort by bytes: "B" before "a", "a" before "a.b", and "~" before "é" because the UTF-8
  // lead byte of é lies above ASCII. The repeated "b" keeps its later value, 5.
  auto v = parse(R"({"b":1,"a":{"z":1,"y":2},"B":3,"a.b":4,"b":5,"é":6,"~":7})");
  ASSERT_TRUE(v);
  EXPECT_EQ(to_json(*v), R"({"B":3,"a":{"y":2,"z":1},"a.b":4,"b":5,"~":7,"é":6})");
  EXPECT_EQ(v->find("b")->as_unsigned(), 5u);
  EXPECT_EQ(v->find("c"), nullptr);
  auto w = parse(R"({"cmd":"list","cmd":"version"})");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->find("cmd")->as_string(), "version");
  EXPECT_EQ(w->as_object().size(), 1u);
}

TEST(Parse, StringsAreUnescaped) {
  auto v = parse(R"(["a\"b\\c\/\b\f\n\r\t", "\u00e9\u20ac\ud83d\ude00", "\u0000"])");
  ASSERT_TRUE(v);
  const Array& a = v->as_array();
  EXPECT_EQ(a[0].as_string(), "a\"b\\c/\b\f\n\r\t");
  EXPECT_EQ(a[1].as_string(), "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(a[2].as_string(), std::string(1, '\0'));
  // Raw UTF-8 passes unchanged.
  auto u = parse("\"\xc3\xa9\xf0\x9f\x98\x80\"");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->as_string(), "\xc3\xa9\xf0\x9f\x98\x80");
}

// Builds text nested depth levels deep. In the object form the object is the first level, so it
// holds depth - 1 arrays; for example, nested(3, true) gives {"cmd":"list","x":[[]]}.
std::string nested(int depth, bool in_object) {
  std::string s = in_object ? R"({"cmd":"list","x":)" : "";
  const int arrays = in_object ? depth - 1 : depth;
  s += std::string(static_cast<std::size_t>(arrays), '[');
  s += std::string(static_cast<std::size_t>(arrays), ']');
  if (in_object) s += "}";
  return s;
}

// 127 levels pass and 128 fail. The error column is the 1-based position of the 128th opening
// bracket, which equals the 0-based index of the first ']'. That is 128 in the plain form and 145
// in the object form, whose prefix is 18 bytes.
TEST(Parse, DepthLimit) {
  EXPECT_TRUE(parse(nested(127, false)));
  EXPECT_TRUE(parse(nested(127, true)));
  for (bool in_object : {false, true}) {
    const std::string text = nested(128, in_object);
    auto v = parse(text);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().message, "recursion limit exceeded");
    EXPECT_EQ(v.error().column, text.find(']'));  // the 128th opening bracket
  }
}

struct KindCase {
  const char* text;
  Kind kind;
  double value;
};

// Integers stay Unsigned up to the u64 maximum and Negative down to the i64 minimum, and one step
// past either becomes Float. "-0" is Float so its sign survives. Underflow such as 1e-400 rounds
// to zero instead of failing. 9007199254740993, which is 2^53 + 1, is held exactly as Unsigned but
// rounds to 2^53 as f64.
TEST(Parse, NumbersKeepTheirKind) {
  const KindCase cases[] = {
      {"0", Kind::Unsigned, 0.0},
      {"18446744073709551615", Kind::Unsigned, 18446744073709551615.0},
      {"18446744073709551616", Kind::Float, 18446744073709551616.0},
      {"-1", Kind::Negative, -1.0},
      {"-9223372036854775808", Kind::Negative, -9223372036854775808.0},
      {"-9223372036854775809", Kind::Float, -9223372036854775809.0},
      {"-0", Kind::Float, -0.0},
      {"1.0", Kind::Float, 1.0},
      {"1e0", Kind::Float, 1.0},
      {"1E+2", Kind::Float, 100.0},
      {"0.1", Kind::Float, 0.1},
      {"1e-400", Kind::Float, 0.0},
      {"-1e-400", Kind::Float, -0.0},
      {"5e-324", Kind::Float, 5e-324},
      {"2.4703282292062328e-324", Kind::Float, 5e-324},
      {"1.7976931348623157e308", Kind::Float, 1.7976931348623157e308},
      {"123456789012345678901234567890", Kind::Float, 123456789012345678901234567890.0},
      {"100000000000000000000000e-30", Kind::Float, 1e-7},
      {"0.000000000000000000000000000001", Kind::Float, 1e-30},
      {"9007199254740993", Kind::Unsigned, 9007199254740992.0},
      {"9007199254740993.0", Kind::Float, 9007199254740992.0},
      {"0e999999999999", Kind::Float, 0.0},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_TRUE(v) << c.text << ": " << v.error().display();
    EXPECT_EQ(v->kind(), c.kind) << c.text;
    EXPECT_EQ(v->to_f64(), c.value) << c.text;
    EXPECT_EQ(std::signbit(v->to_f64()), std::signbit(c.value)) << c.text;
  }
  EXPECT_EQ(parse("18446744073709551615")->as_unsigned(), 18446744073709551615u);
  EXPECT_EQ(parse("-9223372036854775808")->as_negative(), INT64_MIN);
}

// Floats print with a fraction or an exponent, as in `20.0` and `1.8446744073709552e+19`, so they
// read differently from integers.
TEST(Describe, EveryKind) {
  EXPECT_EQ(describe(Value()), "null");
  EXPECT_EQ(describe(Value(true)), "boolean `true`");
  EXPECT_EQ(describe(Value::from_unsigned(5)), "integer `5`");
  EXPECT_EQ(describe(Value::from_negative(-5)), "integer `-5`");
  EXPECT_EQ(describe(Value::from_float(20.0)), "floating point `20.0`");
  EXPECT_EQ(describe(Value::from_float(-0.0)), "floating point `-0.0`");
  EXPECT_EQ(describe(*parse("18446744073709551616")), "floating point `1.8446744073709552e+19`");
  EXPECT_EQ(describe(Value("t1")), "string \"t1\"");
  EXPECT_EQ(describe(Value::empty_array()), "sequence");
  EXPECT_EQ(describe(Value::empty_object()), "map");
}

// Mangled documents never crash the parser, and every failure points
// inside the text.
TEST(Parse, MangledDocumentsFailCleanly) {
  // The base document is valid and covers escapes, a surrogate pair, nested empty containers, two
  // lines and an integer too large for u64.
  const std::string base =
      "{\"cmd\": \"run_test\", \"test\": {\"id\": \"t\\u00e9\\n\", \"strategy\": [1, -2.5e-3, true, null,\n"
      "  {\"a\": [[], {}], \"b\": \"\\ud83d\\ude00\"}], \"dataset_ref\": \"d\"}, \"x\": 18446744073709551616}";
  ASSERT_TRUE(parse(base));
  // A xorshift64 generator with a fixed seed, so every run applies the same edits.
  std::uint64_t state = 88172645463325252ull;
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // Mutation bytes are JSON punctuation, number and literal characters, a line feed, a control
  // byte and a byte never valid in UTF-8; sizeof - 1 leaves out the terminating NUL.
  const char bytes[] = "{}[]\",:0-1e.\\u nt\n\x01\xff";
  for (int i = 0; i < 20000; ++i) {
    std::string text = base;
    // One to three edits, each a byte replacement, a byte deletion or a truncation at the chosen
    // offset.
    const int edits = 1 + static_cast<int>(next() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = bytes[next() % (sizeof bytes - 1)]; break;
        case 1: text.erase(at, 1); break;
        default: text.resize(at); break;
      }
      // Stops once the text is empty, since next() % text.size() would then divide by zero.
      if (text.empty()) break;
    }
    auto v = parse(text);
    if (v) continue;
    const Error& err = v.error();
    EXPECT_TRUE(err.positioned);
    EXPECT_GE(err.line, 1u);
    EXPECT_LE(err.column, text.size());
  }
}

TEST(ValueBuild, InsertKeepsByteOrder) {
  // insert on an existing key replaces it and keeps keys in byte order, so "error" comes before
  // "ok" and "ok" appears once.
  Value v = Value::empty_object();
  v.insert("ok", Value(false));
  v.insert("error", Value("json error: x"));
  v.insert("ok", Value(false));
  EXPECT_EQ(to_json(v), R"({"error":"json error: x","ok":false})");
}

}  // namespace
}  // namespace velmor::json
