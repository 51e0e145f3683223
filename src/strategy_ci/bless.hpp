#pragma once
// Blessing: run a test's strategy once and return the test with the run
// result, rounded to eight decimals, as its expectation.
//
//   auto blessed = bless(test, data);   // blessed->to_json() is the response
#include <expected>

#include "json/value.hpp"
#include "strategy_ci/dataset.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/stop_check.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

// Every number through round8, as a float; a number whose rounding is not
// finite is kept in its own form.
json::Value round_value(const json::Value& v);

// The stop check, when given, may stop the run: the outcome is then an error.
std::expected<StrategyTest, CiError> bless(const StrategyTest& test, const DatasetMap& data,
                                           StopCheck* stop = nullptr);

}  // namespace velmor::strategy_ci
