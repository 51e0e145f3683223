#pragma once
// Command dispatch: one command text in, one response text out.
//
//   dispatch_command(R"({"cmd":"version"})")   // {"version":"0.2.0"}
//   dispatch_command("")                       // {"error":"json error: EOF while parsing a value at line 1 column 0","ok":false}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "strategy_ci/stop_check.hpp"
#include "strategy_ci/strategy_test.hpp"

namespace velmor::strategy_ci {

inline constexpr std::string_view VERSION = "0.2.0";

// Answers one command text with its response text. Never fails: every
// error is a response of its own.
std::string dispatch_command(std::string_view text);

// What a host can tell a command and learn of it besides its response.
struct CommandControl {
  StopCheck* stop = nullptr;  // polled between tests, between fuzz runs and within a run
  // The command word once read, while the command runs: static text, so it
  // stays readable when the command ends with an exception.
  std::string_view word;
};

// The same, with no response once the stop check has said stop.
std::optional<std::string> dispatch_command(std::string_view text, CommandControl& control);

// The ids of the tests, in the same order; the tests are consumed.
std::vector<std::string> collect_test_ids(std::vector<StrategyTest>&& tests);

}  // namespace velmor::strategy_ci
