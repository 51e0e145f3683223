// libFuzzer target: any byte string is a command text. dispatch_command must
// answer every one with a JSON object response and never crash.
//
// A command may ask for billions of fuzz runs; the target stops each command
// after a budget of stop-check polls (one per test and per fuzz run) or a
// quarter of a second, and checks the responses of the commands that finish.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "strategy_ci/session.hpp"

namespace {

constexpr int POLL_BUDGET = 256;
constexpr auto TIME_BUDGET = std::chrono::milliseconds(250);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int polls = 0;
  const auto start = std::chrono::steady_clock::now();
  velmor::strategy_ci::StopCheck stop(
      [&] { return ++polls > POLL_BUDGET || std::chrono::steady_clock::now() - start > TIME_BUDGET; });
  velmor::strategy_ci::CommandControl control;
  control.stop = &stop;
  const std::optional<std::string> response = velmor::strategy_ci::dispatch_command(text, control);
  if (!response) return 0;  // stopped by the budget
  if (response->empty() || response->front() != '{' || response->back() != '}') {
    std::fprintf(stderr, "response is not a JSON object: %s\n", response->c_str());
    std::abort();
  }
  return 0;
}
