#pragma once
// Blessing: run a test's strategy once and answer the test with the run
// result, rounded to eight decimals, as its expectation.
//
//   auto text = bless_text(test, data);   // the response
#include <expected>
#include <string>
#include <string_view>

#include "strategy_ci/dataset.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/stop_check.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

// The blessed test's text, the rounded result written straight from the
// engine's text. The stop check, when given, may stop the run: the outcome
// is then an error.
std::expected<std::string, CiError> bless_text(const StrategyTest& test, const DatasetMap& data,
                                               StopCheck* stop = nullptr);
// Its second half: the blessed test's text from the run just made in the
// buffers, all of them but the result text given back first.
std::string blessed_text(const StrategyTest& test, RunBuffers& buffers);

// The result text, read without fault, with every number through round8
// (kept in its own form where the rounding is not finite), appended to out
// as its parsed tree would be written: objects in byte order of their keys.
void write_rounded(std::string& out, std::string_view text);

}  // namespace velmor::strategy_ci
