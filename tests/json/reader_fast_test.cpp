#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/reader.hpp"

namespace velmor::json {
namespace reader_fast_test {

constexpr std::string_view KEYS[] = {"a", "bb", "c"};

// How many numbers the fast path took (0: it gave up) and where the reader
// stands afterwards.
struct Took {
  std::size_t count;
  std::size_t consumed;
  friend bool operator==(const Took&, const Took&) = default;
};

Took take(std::string_view text, std::size_t min, Number* out) {
  Reader r(text);
  const std::size_t n = r.try_numbers(KEYS, min, out);
  return {n, r.consumed()};
}

TEST(TryNumbers, ReadsOnlyCleanFlatRecords) {
  const struct {
    std::string_view text;
    std::size_t min;
    Took took;
  } cases[] = {
      {"[1,2,3]", 3, {3, 7}},
      {"[ 1 ,\n2\t, 3 ] ,", 2, {3, 13}},
      {"[1,2]", 2, {2, 5}},
      {R"({"a":1,"bb":-2.5,"c":3e2})", 3, {3, 25}},
      {R"({ "a" : 1 , "bb" : 2 })", 2, {2, 22}},
      // Everything else is left where it was.
      {"[1,2]", 3, {0, 0}},
      {"[]", 0, {0, 0}},
      {"[1,2,3,4]", 3, {0, 0}},
      {"[1,2,3,]", 3, {0, 0}},
      {"[1,2 3]", 2, {0, 0}},
      {"[1,2,3", 3, {0, 0}},
      {"[1,null,3]", 1, {0, 0}},
      {"[1,\"2\",3]", 1, {0, 0}},
      {"[1,[2],3]", 1, {0, 0}},
      {"[01,2,3]", 1, {0, 0}},
      {"[1,2,1e999]", 1, {0, 0}},
      {"[1,2,3.]", 1, {0, 0}},
      {R"({"bb":1,"a":2})", 1, {0, 0}},
      {R"({"a":1,"x":2})", 1, {0, 0}},
      {R"({"\u0061":1})", 1, {0, 0}},
      {R"({"a":1,"a":2})", 1, {0, 0}},
      {R"({"a" 1})", 1, {0, 0}},
      {R"({"a":1,})", 1, {0, 0}},
      {"null", 0, {0, 0}},
      {"", 0, {0, 0}},
  };
  for (const auto& c : cases) {
    Number out[3];
    EXPECT_EQ(take(c.text, c.min, out), c.took) << c.text;
  }
  Number out[3];
  take(R"({"a":18446744073709551615,"bb":-7,"c":0.5})", 3, out);
  EXPECT_EQ(out[0], Number::from_unsigned(18446744073709551615u));
  EXPECT_EQ(out[1], Number::from_negative(-7));
  EXPECT_EQ(out[2], Number::from_float(0.5));
}

// At the nesting limit the general path reports the fault; the fast path
// must not step past it.
TEST(TryNumbers, GivesUpAtTheNestingLimit) {
  const std::string text = std::string(MAX_DEPTH, '[') + "[1,2,3]";
  Reader r(text);
  for (int i = 0; i < MAX_DEPTH; ++i) {
    ASSERT_TRUE(r.peek_value());
    ASSERT_TRUE(r.begin_array());
  }
  ASSERT_TRUE(r.peek_value());
  const std::size_t at = r.consumed();
  Number out[3];
  EXPECT_EQ(r.try_numbers(KEYS, 3, out), 0u);
  EXPECT_EQ(r.consumed(), at);
  EXPECT_EQ(r.begin_array().error().message, "recursion limit exceeded");
}

TEST(TryNumbers, RewindGoesBack) {
  Reader r("[1,2,3] [4,5,6]");
  Number out[3];
  ASSERT_EQ(r.try_numbers(KEYS, 3, out), 3u);
  r.rewind(0);
  ASSERT_EQ(r.try_numbers(KEYS, 3, out), 3u);
  EXPECT_EQ(out[0], Number::from_unsigned(1));
}

// Sound text passed over by its brackets alone: brackets, quotes and
// backslashes inside strings do not count.
TEST(PassSoundContainer, EndsAtTheMatchingBracket) {
  for (std::string_view value : {R"([])", R"({})", R"([1,[2,{"a":[3]}],4])", R"({"a]":"}\"","b":["[",{"c":"\\"}]})",
                                 R"({"k":{"\"{":[]}})"}) {
    const std::string text = std::string(value) + " ,7";
    Reader r(text);
    ASSERT_TRUE(r.peek_value());
    r.pass_sound_container();
    EXPECT_EQ(r.consumed(), value.size()) << value;
  }
}

}  // namespace
}  // namespace velmor::json
