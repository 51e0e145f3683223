/*
 * Drives the table-driven record reader. Each record type is a constexpr list of fields, each with
 * a name, a required or defaulted presence and a function that reads its value into the target.
 * read_record fills an object from either a JSON array in field order or an object keyed by name.
 * The tests cover candles in both forms and a book record holding a sequence of candles. They also
 * cover positioned error messages, the nesting limit inside an ignored key, read_map's key order
 * and escaped keys.
 */
#include "json/reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/records.hpp"

namespace velmor::json {
namespace reader_test {

using core::Candle;

// In the array form element i goes to field i, so [60, 100, 101, 99, 100.5] fills time to close
// and the defaulted volume stays 0.
constexpr Field<Candle, Reader> CANDLE_FIELDS[] = {
    {"time", Presence::Required, store<&Candle::time, &Reader::read_i64>},
    {"open", Presence::Required, store<&Candle::open, &Reader::read_f64>},
    {"high", Presence::Required, store<&Candle::high, &Reader::read_f64>},
    {"low", Presence::Required, store<&Candle::low, &Reader::read_f64>},
    {"close", Presence::Required, store<&Candle::close, &Reader::read_f64>},
    {"volume", Presence::Defaulted, store<&Candle::volume, &Reader::read_f64>},
};
// The second text is what invalid length messages say was expected.
constexpr Record<Candle, Reader> CANDLE{"struct Candle", "struct Candle with 6 elements", CANDLE_FIELDS};

// A record with a list, an optional and defaulted fields of other types.
struct Book {
  std::vector<Candle> bars;
  std::optional<std::uint32_t> warmup;
  std::string name;
  bool flag = false;
};
// Each element is read into a fresh zeroed candle and appended only once it has been read whole; a
// failure from read_record is handed back to read_seq.
std::expected<void, Error> read_bars(Reader& r, Book& b) {
  return read_seq(r, [&](Reader& rr) -> std::expected<void, Error> {
    Candle c{};
    if (auto ok = read_record(rr, c, CANDLE); !ok) return ok;
    b.bars.push_back(c);
    return {};
  });
}
// store_optional leaves warmup empty on null, as the multi-line test shows, and fills it from a
// number.
constexpr Field<Book, Reader> BOOK_FIELDS[] = {
    {"bars", Presence::Required, read_bars},
    {"warmup", Presence::Defaulted, store_optional<&Book::warmup, &Reader::read_u32>},
    {"name", Presence::Required, store<&Book::name, &Reader::read_string>},
    {"flag", Presence::Defaulted, store<&Book::flag, &Reader::read_bool>},
};
constexpr Record<Book, Reader> BOOK{"struct Book", "struct Book with 4 elements", BOOK_FIELDS};

// finish runs only after a successful record, so text left over after the record is still an
// error; both failures return the error unchanged.
template <class T>
std::expected<T, Error> read_doc(std::string_view text, const Record<T, Reader>& rec) {
  Reader r(text);
  T out{};
  if (auto ok = read_record(r, out, rec); !ok) return std::unexpected(ok.error());
  if (auto ok = r.finish(); !ok) return std::unexpected(ok.error());
  return out;
}

// 1-based column of the last byte of the first `needle` after `from`.
std::uint64_t col_after(std::string_view text, std::string_view needle, std::size_t from = 0) {
  // find gives a 0-based start, so adding the needle's length gives the 1-based column of its last
  // byte; the needle must be present.
  return text.find(needle, from) + needle.size();
}

TEST(ReadRecord, CandleForms) {
  auto a = read_doc<Candle>("[60, 100, 101, 99, 100.5]", CANDLE);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->time, 60);
  EXPECT_EQ(a->close, 100.5);
  EXPECT_EQ(a->volume, 0.0);
  // Keys may come in any order, and the unknown key note with nested values is passed over.
  auto o = read_doc<Candle>(R"({"volume":7,"time":60,"open":1,"high":2,"low":0.5,"close":1.5,"note":[1,{"a":2}]})", CANDLE);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->time, 60);
  EXPECT_EQ(o->low, 0.5);
  EXPECT_EQ(o->volume, 7.0);
  auto min = read_doc<Candle>(R"({"time":-9223372036854775808,"open":1,"high":2,"low":0.5,"close":1.5})", CANDLE);
  ASSERT_TRUE(min);
  EXPECT_EQ(min->time, INT64_MIN);
}

struct FaultCase {
  std::string text;
  std::string message;
  std::uint64_t column;  // on line 1
};

TEST(ReadRecord, CandleFaultsArePositioned) {
  const std::string dup = R"({"time":1,"close":1,"close":2})";
  const std::string missing = R"({"open":1,"high":1,"low":1,"close":1})";
  // Columns point at the last byte read when the fault was found. For [60, 100, 101, 99] that is
  // the closing bracket at 18, for a missing field the final brace, and an empty text reports 0.
  // -9223372036854775809 is scanned as a float, so its error speaks of a floating point. 1e400 is
  // refused even under the unknown key x.
  const FaultCase cases[] = {
      {"[60, 100, 101, 99]", "invalid length 4, expected struct Candle with 6 elements", 18},
      {"[]", "invalid length 0, expected struct Candle with 6 elements", 2},
      {"[60,1,2,3,4,5,6]", "trailing characters", 15},
      {"[60,1,2,3,4,5,]", "trailing comma", 15},
      {"[60,1,2,3", "EOF while parsing a list", 9},
      {R"({"time":60.0,"open":1})", "invalid type: floating point `60.0`, expected i64", 12},
      {R"({"time":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64", 27},
      {R"({"time":-9223372036854775809})", "invalid type: floating point `-9.223372036854776e+18`, expected i64", 28},
      {R"({"time":"60"})", "invalid type: string \"60\", expected i64", 12},
      {R"({"time":null})", "invalid type: null, expected i64", 12},
      {R"({"time":1,"open":true})", "invalid type: boolean `true`, expected f64", 21},
      {R"({"time":1,"open":[1]})", "invalid type: sequence, expected f64", 18},
      {R"({"time":1,"open":{"a":1}})", "invalid type: map, expected f64", 18},
      {R"({"time":1,"open":1e400})", "number out of range", 22},
      {R"({"time":1,"x":1e400})", "number out of range", 19},
      {R"({"time":1,"open":x})", "expected value", 18},
      {dup, "duplicate field `close`", col_after(dup, "\"close\"", 12)},
      {missing, "missing field `time`", missing.size()},
      {R"({"time":1,})", "trailing comma", 11},
      {"\"x\"", "invalid type: string \"x\", expected struct Candle", 3},
      {"null", "invalid type: null, expected struct Candle", 4},
      {"5", "invalid type: integer `5`, expected struct Candle", 1},
      {"", "EOF while parsing a value", 0},
  };
  for (const auto& c : cases) {
    auto v = read_doc<Candle>(c.text, CANDLE);
    ASSERT_FALSE(v) << c.text;
    EXPECT_EQ(v.error().message, c.message) << c.text;
    EXPECT_EQ(v.error().line, 1u) << c.text;
    EXPECT_EQ(v.error().column, c.column) << c.text;
  }
}

TEST(ReadRecord, NestedRecordsOverSeveralLines) {
  const std::string text =
      "{\n"
      "  \"name\": \"b\\u00e9\",\n"
      "  \"bars\": [[1, 2, 3, 4, 5],\n"
      "           {\"time\": 2, \"open\": 1, \"high\": 1, \"low\": 1, \"close\": 1, \"volume\": 9}],\n"
      "  \"warmup\": null\n"
      "}";
  auto b = read_doc<Book>(text, BOOK);
  ASSERT_TRUE(b) << b.error().display();
  EXPECT_EQ(b->name, "b\xc3\xa9");
  ASSERT_EQ(b->bars.size(), 2u);
  EXPECT_EQ(b->bars[1].volume, 9.0);
  EXPECT_FALSE(b->warmup);
  EXPECT_FALSE(b->flag);

  const std::string bad =
      "{\n"
      "  \"name\": \"b\",\n"
      "  \"bars\": [[1, 2, 3, 4, 5],\n"
      "           {\"time\": 2, \"open\": 1, \"high\": 1, \"low\": 1}]\n"
      "}";
  auto e = read_doc<Book>(bad, BOOK);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().display(), "missing field `close` at line 4 column 54");
}

TEST(ReadRecord, BookFields) {
  auto a = read_doc<Book>(R"([[], 20, "n", true])", BOOK);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->warmup, 20u);
  EXPECT_TRUE(a->flag);
  // In [[], null] the null fills the defaulted warmup, so the length still counts 2. "nul" fails
  // with expected ident at the closing brace, column 35.
  const FaultCase cases[] = {
      // The count is the index of the first missing required field.
      {R"([[]])", "invalid length 2, expected struct Book with 4 elements", 4},
      {R"([[], null])", "invalid length 2, expected struct Book with 4 elements", 10},
      {R"({"bars":null,"name":"n"})", "invalid type: null, expected a sequence", 12},
      {R"({"bars":{},"name":"n"})", "invalid type: map, expected a sequence", 9},
      {R"({"bars":[],"name":1})", "invalid type: integer `1`, expected a string", 19},
      {R"({"bars":[],"name":"n","flag":null})", "invalid type: null, expected a boolean", 33},
      {R"({"bars":[],"name":"n","warmup":-1})", "invalid value: integer `-1`, expected u32", 33},
      {R"({"bars":[],"name":"n","warmup":nul})", "expected ident", 35},
      {R"({"bars":[],"name":"n","warmup":1.0})", "invalid type: floating point `1.0`, expected u32", 34},
      {R"({"bars":[],"name":"n","warmup":4294967296})", "invalid value: integer `4294967296`, expected u32", 41},
      {R"({"bars":[],"warmup":1,"warmup":2,"name":"n"})", "duplicate field `warmup`", 30},
      {R"({"bars":[[1,2,3,4,5],null],"name":"n"})", "invalid type: null, expected struct Candle", 25},
  };
  for (const auto& c : cases) {
    auto v = read_doc<Book>(c.text, BOOK);
    ASSERT_FALSE(v) << c.text;
    EXPECT_EQ(v.error().message, c.message) << c.text;
    EXPECT_EQ(v.error().column, c.column) << c.text;
  }
}

// The unknown key x holds `levels` nested empty arrays.
std::string candle_with_unknown(int levels) {
  // The candle object is level 1; the unknown key's arrays add `levels`.
  return R"({"time":1,"open":1,"high":1,"low":1,"close":1,"x":)" + std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']') + "}";
}

TEST(ReadRecord, DepthLimitInsideAnIgnoredKey) {
  // 126 extra levels plus the object pass; at 127 the error column equals the 0-based index of the
  // first ], which is the 1-based column of the last [, where the limit is crossed.
  EXPECT_TRUE(read_doc<Candle>(candle_with_unknown(126), CANDLE));
  const std::string text = candle_with_unknown(127);
  auto v = read_doc<Candle>(text, CANDLE);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().message, "recursion limit exceeded");
  EXPECT_EQ(v.error().column, text.find(']'));
  // Depth counts from the outermost value of the text.
  std::string wrapped = "[";
  // The outer array adds one level, so 125 passes here and 126 fails below.
  wrapped += candle_with_unknown(125);
  wrapped += "]";
  Reader r(wrapped);
  std::vector<Candle> out;
  auto ok = read_seq(r, [&](Reader& rr) -> std::expected<void, Error> {
    Candle c{};
    return read_record(rr, c, CANDLE);
  });
  EXPECT_TRUE(ok);
  wrapped = "[";
  wrapped += candle_with_unknown(126);
  wrapped += "]";
  Reader r2(wrapped);
  auto fail = read_seq(r2, [&](Reader& rr) -> std::expected<void, Error> {
    Candle c{};
    return read_record(rr, c, CANDLE);
  });
  ASSERT_FALSE(fail);
  EXPECT_EQ(fail.error().message, "recursion limit exceeded");
}

TEST(ReadMap, KeysInTextOrderWithRepeats) {
  Reader r(R"({"b": 1, "a\u0062": 2, "b": 3})");
  std::vector<std::pair<std::string, double>> seen;
  auto ok = read_map(r, [&](std::string_view key, Reader& rr) -> std::expected<void, Error> {
    std::string k(key);
    auto v = rr.read_f64();
    if (!v) return std::unexpected(v.error());
    seen.emplace_back(std::move(k), *v);
    return {};
  });
  ASSERT_TRUE(ok);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].first, "ab");
  EXPECT_EQ(seen[2].second, 3.0);
  Reader bad("[]");
  auto e = read_map(bad, [](std::string_view, Reader&) -> std::expected<void, Error> { return {}; });
  ASSERT_FALSE(e);
  // A non-map is refused at its opening byte, column 1.
  EXPECT_EQ(e.error().display(), "invalid type: sequence, expected a map at line 1 column 1");
}

TEST(ReadRecord, EscapedKeysAreUnescapedBeforeMatching) {
  // Both escaped keys match their fields, and volume, being defaulted, may be left out.
  auto c = read_doc<Candle>(R"({"\u0074ime":5,"open":1,"high":1,"low":1,"cl\u006fse":1})", CANDLE);
  ASSERT_TRUE(c) << c.error().display();
  EXPECT_EQ(c->time, 5);
}

}  // namespace
}  // namespace velmor::json
