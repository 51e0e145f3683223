#pragma once
// Blessing: run a test's strategy once and return the test with the run
// result, rounded to eight decimals, as its expectation.
//
//   auto blessed = bless(test, data);   // blessed->to_json() is the response
#include <expected>
#include <string>
#include <string_view>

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

// The blessed test's text (what bless(...)->to_json() gives), the rounded
// result written straight from the engine's text. The stop check as for
// bless.
std::expected<std::string, CiError> bless_text(const StrategyTest& test, const DatasetMap& data,
                                               StopCheck* stop = nullptr);

// The text write_value(round_value(parse(text))) gives, appended to out
// without a tree: objects in byte order of their keys. false (out then in
// no useful state) for text that does not parse or has an escaped or
// repeated key: the general way then reads it.
bool write_rounded(std::string& out, std::string_view text);

}  // namespace velmor::strategy_ci
