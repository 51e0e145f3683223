/*
 * Tests the three ways Reader takes in one JSON value: read_content keeps members in input order
 * with repeats, read_value builds a tree with sorted keys that keeps the last repeat, and
 * skip_value discards a value but still checks its syntax. Failures keep their line and column,
 * which display() appends.
 */
#include <gtest/gtest.h>

#include <string>

#include "json/reader.hpp"
#include "json/writer.hpp"

namespace velmor::json {
namespace reader_tree_test {

TEST(ReadContent, KeepsInputOrderAndRepeats) {
  Reader r(R"({"b": 1, "a": [2, -3, 4.0], "b": {"z": null, "y": true}})");
  auto v = r.read_content();
  ASSERT_TRUE(v);
  EXPECT_EQ(to_json(*v), R"({"b":1,"a":[2,-3,4.0],"b":{"z":null,"y":true}})");
  EXPECT_EQ(v->as_object().size(), 3u);
  // 56 is the full input length, so read_content stops just past the final closing brace.
  EXPECT_EQ(r.consumed(), 56u);
  // Errors while buffering keep their syntax position.
  Reader bad("[1, {\"a\" 2}]");
  auto e = bad.read_content();
  ASSERT_FALSE(e);
  // Column 10 is the `2` standing where the colon belongs.
  EXPECT_EQ(e.error().display(), "expected `:` at line 1 column 10");
}

TEST(ReadValue, SortsAndKeepsTheLastRepeat) {
  Reader r(R"({"b": 1, "a": 2, "b": 3})");
  auto v = r.read_value();
  ASSERT_TRUE(v);
  EXPECT_EQ(to_json(*v), R"({"a":2,"b":3})");
}

TEST(SkipValue, ChecksWhatItSkips) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"a\": [1, \"x\ty\"]}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 13"},
      {R"([1, 2,])", "trailing comma at line 1 column 7"},
      {R"({"a": 1e999})", "number out of range at line 1 column 11"},
      {R"([tru])", "expected ident at line 1 column 5"},
      {R"({"a": })", "expected value at line 1 column 7"},
      {R"([[[)", "EOF while parsing a list at line 1 column 3"},
  };
  for (const auto& [text, message] : cases) {
    Reader r(text);
    auto ok = r.skip_value();
    ASSERT_FALSE(ok) << text;
    EXPECT_EQ(ok.error().display(), message) << text;
  }
  // A second value follows the object, so skip_value must stop right after the object for read_u32
  // to see the 7.
  Reader r(R"( {"a": [1, -2.5e3, "s\u00e9", {"b": null}], "c": false} 7)");
  ASSERT_TRUE(r.skip_value());
  EXPECT_EQ(*r.read_u32(), 7u);
  EXPECT_TRUE(r.finish());
}

}  // namespace
}  // namespace velmor::json
