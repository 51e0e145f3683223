#pragma once
// The one place where the strategy CI calls the backtest engine.
//
//   auto result = run_backtest(test.strategy, *candles);  // parsed run result
//   auto text = run_backtest_text(test.strategy, *candles, buffer);  // its text
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backtest/request.hpp"
#include "core/records.hpp"
#include "json/value.hpp"
#include "strategy_ci/error.hpp"
#include "strategy_ci/stop_check.hpp"

namespace velmor::strategy_ci {

// The buffers one worker reuses from run to run: the request text, the
// perturbed candles of a fuzz run, and the engine's candles, equity curve
// and result text.
struct RunBuffers {
  std::string request;
  std::vector<core::Candle> perturbed;
  backtest::RunScratch scratch;
  // The candle-array text of the last dataset written, with a copy of the
  // candles it was written from: the tests of a suite share datasets, and
  // the same candles give the same text.
  std::string dataset_text;
  std::vector<core::Candle> dataset_candles;
};

// The run-request text {"candles":[...],"spec":...}: compact, every object's
// keys in byte order, candles in object form, non-finite prices as null.
std::string write_run_request(const json::Value& strategy, std::span<const core::Candle> candles);
// The same into out (cleared first, its storage reused).
void write_run_request(std::string& out, const json::Value& strategy, std::span<const core::Candle> candles);
// The same with the candle array's text given.
void write_run_request_around(std::string& out, const json::Value& strategy, std::string_view candles_text);
// The candle array's text, "[...]", appended to out.
void write_candles(std::string& out, std::span<const core::Candle> candles);

// The engine's result text, written into the buffers (valid until they run
// again), the request written into buffers.request. The stop check is polled
// every few thousand bars and inside long per-bar work; a run it stops fails.
std::expected<std::string_view, CiError> run_backtest_text(const json::Value& strategy,
                                                           std::span<const core::Candle> candles, RunBuffers& buffers,
                                                           StopCheck* stop = nullptr);

// Runs the strategy over the candles; the engine's failures come back as
// CiError::Backtest.
std::expected<json::Value, CiError> run_backtest(const json::Value& strategy, std::span<const core::Candle> candles,
                                                 StopCheck* stop = nullptr);

}  // namespace velmor::strategy_ci
