// libFuzzer target: any byte string is a command text. dispatch_command must
// answer every one with a JSON object response and never crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "strategy_ci/session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string response = velmor::strategy_ci::dispatch_command(text);
  if (response.empty() || response.front() != '{' || response.back() != '}') {
    std::fprintf(stderr, "response is not a JSON object: %s\n", response.c_str());
    std::abort();
  }
  return 0;
}
