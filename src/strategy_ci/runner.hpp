#pragma once
// The one place where the strategy CI calls the backtest engine.
//
//   auto result = run_backtest(test.strategy, *candles);  // parsed run result
#include <expected>
#include <span>
#include <string>

#include "core/records.hpp"
#include "json/value.hpp"
#include "strategy_ci/error.hpp"

namespace velmor::strategy_ci {

// The run-request text {"candles":[...],"spec":...}: compact, every object's
// keys in byte order, candles in object form, non-finite prices as null.
std::string write_run_request(const json::Value& strategy, std::span<const core::Candle> candles);

// Runs the strategy over the candles; the engine's failures come back as
// CiError::Backtest.
std::expected<json::Value, CiError> run_backtest(const json::Value& strategy, std::span<const core::Candle> candles);

}  // namespace velmor::strategy_ci
