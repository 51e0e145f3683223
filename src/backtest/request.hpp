#pragma once
// The one entry of the backtest engine: run-request text in, run-result text out.
#include <expected>
#include <string>
#include <string_view>

#include "backtest/error.hpp"

namespace velmor::backtest {

// Reads the request, validates it, runs the strategy over every candle and
// writes the result. Keeps nothing between calls; safe on several threads.
std::expected<std::string, BacktestError> run_request(std::string_view text);

}  // namespace velmor::backtest
