/*
 * Checks how candles and dataset maps are read from parsed JSON values. read_candle accepts either
 * a positional array of five or six numbers or an object with named fields, and it skips unknown
 * keys. A volume that is left out reads as 0. Failures carry messages that name the expected type,
 * the length or the missing field. DatasetMap::from_value builds a name-to-candles map. Its
 * entries come back sorted by name in byte order, and find matches a name exactly. Each test walks
 * a case table and prints the input text on failure.
 */
#include "strategy_ci/dataset.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace dataset_test {

using testing::parse_ok;

// Compares field by field with ==, so two NaN fields would count as different. None of the cases
// here hold NaN.
bool same(const core::Candle& a, const core::Candle& b) {
  return a.time == b.time && a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close &&
         a.volume == b.volume;
}

TEST(ReadCandle, BothForms) {
  struct Case {
    const char* json;
    core::Candle expected;
  } cases[] = {
      {"[60, 100, 101, 99, 100.5]", {60, 100.0, 101.0, 99.0, 100.5, 0.0}},
      {"[60, 100, 101, 99, 100.5, 7]", {60, 100.0, 101.0, 99.0, 100.5, 7.0}},
      {R"({"time":60,"open":1,"high":2,"low":0.5,"close":1.5,"note":[1,{"a":2}]})", {60, 1.0, 2.0, 0.5, 1.5, 0.0}},
      {R"({"time":-9223372036854775808,"open":1,"high":2,"low":0.5,"close":1.5,"volume":3})",
       {INT64_MIN, 1.0, 2.0, 0.5, 1.5, 3.0}},
  };
  for (const auto& c : cases) {
    auto candle = read_candle(parse_ok(c.json));
    ASSERT_TRUE(candle.has_value()) << c.json << ": " << candle.error().message;
    EXPECT_TRUE(same(*candle, c.expected)) << c.json;
  }
}

// The length message names 6 elements even though 5 are accepted. Time must be an integer that
// fits in i64: 60.0 and -0 are floating points, and 9223372036854775808 is one past the i64
// maximum. When several fields are missing, the earliest in the order time, open, high, low, close
// is reported.
TEST(ReadCandle, Errors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"[60, 100, 101, 99]", "invalid length 4, expected struct Candle with 6 elements"},
      {"[]", "invalid length 0, expected struct Candle with 6 elements"},
      {"[60, 100, 101, 99, 100.5, 7, 8]", "invalid length 7, expected fewer elements in array"},
      {R"({"high":2,"low":0.5,"close":1.5})", "missing field `time`"},
      {R"({"time":1,"high":2,"low":0.5,"close":1.5})", "missing field `open`"},
      {R"({"time":1,"open":1,"low":0.5,"close":1.5})", "missing field `high`"},
      {R"({"time":1,"open":1,"high":0.5,"close":1.5})", "missing field `low`"},
      {R"({"time":1,"open":1,"high":0.5,"low":1.5})", "missing field `close`"},
      {"[60.0, 1, 2, 0.5, 1.5]", "invalid type: floating point `60.0`, expected i64"},
      {"[9223372036854775808, 1, 2, 0.5, 1.5]", "invalid value: integer `9223372036854775808`, expected i64"},
      {"[-0, 1, 2, 0.5, 1.5]", "invalid type: floating point `-0.0`, expected i64"},
      {R"(["60", 1, 2, 0.5, 1.5])", "invalid type: string \"60\", expected i64"},
      {R"([60, "1", 2, 0.5, 1.5])", "invalid type: string \"1\", expected f64"},
      {"[60, 1, 2, 0.5, null]", "invalid type: null, expected f64"},
      {"5", "invalid type: integer `5`, expected struct Candle"},
  };
  for (const auto& c : cases) {
    auto candle = read_candle(parse_ok(c.json));
    ASSERT_FALSE(candle.has_value()) << c.json;
    EXPECT_EQ(candle.error().display(), c.message) << c.json;
  }
}

// The empty name sorts before "a" in byte order. Lookup is exact, so "B" and "a " both miss.
TEST(DatasetMap, NamesInByteOrderAndExactLookup) {
  auto map = DatasetMap::from_value(parse_ok(R"({"b":[[1,1,1,1,1]],"a":[],"":[[2,2,2,2,2],[3,3,3,3,3]]})"));
  ASSERT_TRUE(map.has_value()) << map.error().message;
  ASSERT_EQ(map->entries().size(), 3u);
  EXPECT_EQ(map->entries()[0].first, "");
  EXPECT_EQ(map->entries()[1].first, "a");
  ASSERT_NE(map->find(""), nullptr);
  EXPECT_EQ(map->find("")->size(), 2u);
  ASSERT_NE(map->find("a"), nullptr);
  EXPECT_TRUE(map->find("a")->empty());
  ASSERT_NE(map->find("b"), nullptr);
  EXPECT_EQ(map->find("b")->front().time, 1);
  EXPECT_EQ(map->find("B"), nullptr);
  EXPECT_EQ(map->find("a "), nullptr);
}

TEST(DatasetMap, Errors) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {"null", "invalid type: null, expected a map"},
      {"[]", "invalid type: sequence, expected a map"},
      {R"({"d":{}})", "invalid type: map, expected a sequence"},
      // A fault in each dataset: that of "a" is reported.
      {R"({"b":[[1]],"a":[[1,1,1,1,1],{"time":1}]})", "missing field `open`"},
  };
  // Datasets are checked in name order, so the first fault met decides the message. A dataset must
  // be a sequence, which is why "d":{} is refused.
  for (const auto& c : cases) {
    auto map = DatasetMap::from_value(parse_ok(c.json));
    ASSERT_FALSE(map.has_value()) << c.json;
    EXPECT_EQ(map.error().display(), c.message) << c.json;
  }
}

}  // namespace
}  // namespace velmor::strategy_ci
