#pragma once
// Command dispatch: one command text in, one response text out.
//
//   dispatch_command(R"({"cmd":"version"})")   // {"version":"0.2.0"}
//   dispatch_command("")                       // {"error":"json error: EOF while parsing a value at line 1 column 0","ok":false}
#include <string>
#include <string_view>
#include <vector>

#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

inline constexpr std::string_view VERSION = "0.2.0";

// Answers one command text with its response text. Never fails: every
// error is a response of its own.
std::string dispatch_command(std::string_view text);

// The ids of the tests, in the same order; the tests are consumed.
std::vector<std::string> collect_test_ids(std::vector<StrategyTest>&& tests);

}  // namespace velmor::strategy_ci
