#pragma once
// Evaluating property checks on a run result.
//
//   auto results = check_properties(test.property_checks, reply_text);
//   results[i].passed, results[i].detail   // "missing: sharpe", "equity_curve[3] < [2]", ...
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "strategy_ci/property.hpp"
#include "strategy_ci/result_scan.hpp"

namespace velmor::strategy_ci {

struct PropertyResult {
  Property property;
  bool passed = false;
  std::optional<std::string> detail;
  friend bool operator==(const PropertyResult&, const PropertyResult&) = default;
};

// One result per property, in list order, from the scan of a result made
// for these properties; never fails.
std::vector<PropertyResult> check_properties(std::span<const Property> properties, const ResultScan& scan);

// The same from a result text read without fault, walked once.
std::vector<PropertyResult> check_properties(std::span<const Property> properties, std::string_view result);

}  // namespace velmor::strategy_ci
