#pragma once
// One regression test of a strategy, read from the parsed command.
//
//   auto t = StrategyTest::from_value(std::move(value));  // object or positional array
//   std::string text = t->to_json();                      // the bless response
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/error.hpp"
#include "json/value.hpp"
#include "strategy_ci/fuzz_spec.hpp"
#include "strategy_ci/property.hpp"
#include "strategy_ci/tolerance_spec.hpp"

namespace velmor::strategy_ci {

struct StrategyTest {
  std::string id;
  json::Value strategy;                 // held unread: the engine reads it
  std::string dataset_ref;
  std::optional<json::Value> expected;  // null means none
  ToleranceMap tolerances;
  std::vector<Property> property_checks;
  std::optional<FuzzSpec> fuzz;         // null means none
  // A command read from its text leaves the expected document there, not
  // in `expected`: its text, borrowed from the command (valid while the
  // command runs); never "null".
  std::optional<std::string_view> expected_text;

  // Takes the value apart: the strategy and expected documents are moved out.
  static std::expected<StrategyTest, json::Error> from_value(json::Value&& v);
  std::string to_json() const;
  // The same appended to out, the expected document written by
  // write_expected (the test's own when it is none).
  void write_json(std::string& out, const std::function<void(std::string&)>& write_expected) const;
  friend bool operator==(const StrategyTest&, const StrategyTest&) = default;
};

}  // namespace velmor::strategy_ci
