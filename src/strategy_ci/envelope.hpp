#pragma once
// The records that a command carries beside its "cmd": its tests and the
// market data they run on, read from the parsed command object.
//
//   auto env = TestEnvelope::from_value(std::move(command));  // "test", "data"
#include <expected>
#include <vector>

#include "json/error.hpp"
#include "json/value.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

struct TestEnvelope {
  StrategyTest test;
  DatasetMap data;
  static std::expected<TestEnvelope, json::Error> from_value(json::Value&& command);
};

struct SuiteEnvelope {
  std::vector<StrategyTest> tests;
  DatasetMap data;
  static std::expected<SuiteEnvelope, json::Error> from_value(json::Value&& command);
};

struct ListEnvelope {
  std::vector<StrategyTest> tests;
  static std::expected<ListEnvelope, json::Error> from_value(json::Value&& command);
};

}  // namespace velmor::strategy_ci
