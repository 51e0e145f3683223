#pragma once
// Evaluating property checks on a run result.
//
//   auto results = check_properties(test.property_checks, run_result);
//   results[i].passed, results[i].detail   // "missing: sharpe", "equity_curve[3] < [2]", ...
//   check_properties_text(test.property_checks, reply_text)  // the same from the engine's text
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/property.hpp"
#include "strategy_ci/result_scan.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {

struct PropertyResult {
  Property property;
  bool passed = false;
  std::optional<std::string> detail;
  friend bool operator==(const PropertyResult&, const PropertyResult&) = default;
};

// The exact key, else "metrics.{name}", else absent.
std::optional<double> lookup_metric(const Flattened& map, std::string_view name);

// One result per property, in list order; never fails.
std::vector<PropertyResult> check_properties(std::span<const Property> properties, const json::Value& result);

// The same on a result's JSON text, without building its tree; the text's
// syntax faults come back as errors.
std::expected<std::vector<PropertyResult>, CiError> check_properties_text(std::span<const Property> properties,
                                                                          std::string_view text);

// The same from a scan of the result made for these properties.
std::vector<PropertyResult> check_properties(std::span<const Property> properties, const ResultScan& scan);

}  // namespace velmor::strategy_ci
