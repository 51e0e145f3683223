/*
 * Checks how command envelopes are read in two steps. CommandParts::read splits the command text,
 * then each envelope type's from_parts builds the typed result. A TestEnvelope holds one test and
 * a data map, a SuiteEnvelope holds a list of tests and a data map, and a ListEnvelope holds tests
 * only. The read and error_of helpers share this path. They flag a failed split, or an unexpected
 * success, through gtest expectations.
 */
#include "strategy_ci/envelope.hpp"

#include <gtest/gtest.h>

#include "value_fixture.hpp"

namespace velmor::strategy_ci {
namespace envelope_test {


// Expects the split to succeed, then returns whatever from_parts gives, so callers can check both
// the value and the error.
template <class Envelope>
std::expected<Envelope, json::Error> read(const char* text) {
  auto parts = CommandParts::read(text);
  EXPECT_TRUE(parts.has_value()) << text;
  return Envelope::from_parts(std::move(*parts));
}

// Returns the error's display text, or an empty string when reading succeeded against the
// expectation.
template <class Envelope>
std::string error_of(const char* text) {
  auto env = read<Envelope>(text);
  EXPECT_FALSE(env.has_value()) << text;
  return env ? std::string() : env.error().display();
}

TEST(TestEnvelope, ReadsTestAndData) {
  auto env = read<TestEnvelope>((
      R"({"cmd":"run_test","test":{"id":"t","strategy":{"x":1},"dataset_ref":"d"},"data":{"d":[[1,2,3,0.5,2.5]]}})"));
  ASSERT_TRUE(env.has_value()) << env.error().message;
  EXPECT_EQ(env->test.id, "t");
  ASSERT_NE(env->data.find("d"), nullptr);
  EXPECT_EQ(env->data.find("d")->front().close, 2.5);

  // When the "data" member is absent, the result is an empty map, not an error.
  auto no_data = read<TestEnvelope>((R"({"cmd":"run_test","test":{"id":"t","strategy":{},"dataset_ref":"d"}})"));
  ASSERT_TRUE(no_data.has_value());
  EXPECT_TRUE(no_data->data.entries().empty());
}

TEST(Envelopes, ReadingErrors) {
  EXPECT_EQ(error_of<TestEnvelope>(R"({"cmd":"run_test"})"), "missing field `test`");
  // A "tests" member does not stand in for "test", whatever "cmd" says.
  EXPECT_EQ(error_of<TestEnvelope>(R"({"cmd":"bless","tests":[]})"), "missing field `test`");
  // "data" sorts before "test": its bad candle is reported, not the missing id.
  EXPECT_EQ(error_of<TestEnvelope>(
                R"({"cmd":"run_test","test":{"strategy":{},"dataset_ref":"d"},"data":{"d":[[1,"x",3,0.5,2.5]]}})"),
            "invalid type: string \"x\", expected f64");
  // No "cmd" member is needed for reading. Only the fields of the test are checked.
  EXPECT_EQ(error_of<TestEnvelope>(R"({"test":{"strategy":{},"dataset_ref":"d"}})"), "missing field `id`");
  EXPECT_EQ(error_of<TestEnvelope>(R"({"test":{"id":"t","strategy":{},"dataset_ref":"d"},"data":null})"),
            "invalid type: null, expected a map");

  // A null "data" is refused for a suite just as for a test, while an absent "data" is accepted
  // (see below).
  EXPECT_EQ(error_of<SuiteEnvelope>(R"({"cmd":"run_suite","tests":[],"data":null})"),
            "invalid type: null, expected a map");
  EXPECT_EQ(error_of<SuiteEnvelope>(R"({"cmd":"run_suite"})"), "missing field `tests`");
  EXPECT_EQ(error_of<SuiteEnvelope>(R"({"tests":{}})"), "invalid type: map, expected a sequence");
  // A bad dataset that no test names still fails the command.
  EXPECT_EQ(error_of<SuiteEnvelope>(R"({"tests":[],"data":{"unused":[[1,2,3]]}})"),
            "invalid length 3, expected struct Candle with 6 elements");
  // The first failing test ends the reading.
  EXPECT_EQ(error_of<SuiteEnvelope>(R"({"tests":[["a",{},"d"],["b",{}],[7]]})"),
            "invalid length 2, expected struct StrategyTest with 7 elements");

  EXPECT_EQ(error_of<ListEnvelope>(R"({"cmd":"list"})"), "missing field `tests`");
  EXPECT_EQ(error_of<ListEnvelope>(R"({"tests":"junk"})"), "invalid type: string \"junk\", expected a sequence");
}

TEST(SuiteEnvelope, ReadsEveryTestInOrder) {
  // A null strategy is accepted, and the tests keep their input order rather than being sorted by
  // id.
  auto env = read<SuiteEnvelope>((R"({"tests":[["b",{},"d"],["a",null,"e"]]})"));
  ASSERT_TRUE(env.has_value());
  ASSERT_EQ(env->tests.size(), 2u);
  EXPECT_EQ(env->tests[0].id, "b");
  EXPECT_EQ(env->tests[1].id, "a");
  EXPECT_TRUE(env->data.entries().empty());
}

TEST(ListEnvelope, NeverReadsData) {
  // A "data" of 5 would fail a suite or test envelope, but list reading never looks at it.
  auto env = read<ListEnvelope>((R"({"cmd":"list","data":5,"tests":[["a",{},"d"]]})"));
  ASSERT_TRUE(env.has_value());
  ASSERT_EQ(env->tests.size(), 1u);
  EXPECT_EQ(env->tests[0].id, "a");
}

}  // namespace
}  // namespace velmor::strategy_ci
