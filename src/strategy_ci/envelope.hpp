#pragma once
// The records that a command carries beside its "cmd": its tests and the
// market data they run on, read straight from the command's text.
//
//   auto parts = CommandParts::read(text);                   // syntax faults
//   auto env = TestEnvelope::from_parts(std::move(*parts));  // "test", "data"
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "json/error.hpp"
#include "json/value.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

// A command text read without a tree of the whole: the members the
// commands read, each the last of its key as a parsed object keeps it, the
// datasets read as they stand; every other member is only checked. A
// command that is no object has none of them.
struct CommandParts {
  std::optional<json::Value> cmd;
  std::optional<json::Value> test;
  std::optional<json::Value> tests;
  std::optional<DatasetMap::Read> data;
  // The expected documents of the test and of each test in turn, left in
  // the text: a test read in object form holds null in their place.
  std::optional<std::string_view> test_expected;
  std::vector<std::optional<std::string_view>> tests_expected;

  // The error is the one json::parse gives for the text.
  static std::expected<CommandParts, json::Error> read(std::string_view text);
};

struct TestEnvelope {
  StrategyTest test;
  DatasetMap data;
  static std::expected<TestEnvelope, json::Error> from_parts(CommandParts&& command);
};

struct SuiteEnvelope {
  std::vector<StrategyTest> tests;
  DatasetMap data;
  static std::expected<SuiteEnvelope, json::Error> from_parts(CommandParts&& command);
};

struct ListEnvelope {
  std::vector<StrategyTest> tests;
  static std::expected<ListEnvelope, json::Error> from_parts(CommandParts&& command);
};

}  // namespace velmor::strategy_ci
