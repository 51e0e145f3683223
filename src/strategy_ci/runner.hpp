#pragma once
// The one place where the strategy CI calls the backtest engine.
//
//   auto text = run_backtest_text(test.strategy, *candles, buffers);  // the result's text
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
// perturbed candles of a fuzz run and its request, and the engine's
// candles, equity curve and result text.
struct RunBuffers {
  // The request of a run on a dataset's candles. Its candle text, up to
  // candles_end (0: none kept), stays for the next run on the same candles,
  // with a copy of the candles it was written from: the tests of a suite
  // share datasets, and the same candles give the same text.
  std::string request;
  std::size_t candles_end = 0;
  std::vector<core::Candle> dataset_candles;
  // Off for buffers that serve one run on the dataset (a command's single
  // test): nothing is kept for a next run.
  bool keep_dataset = true;
  std::vector<core::Candle> perturbed;
  std::string perturbed_request;
  backtest::RunScratch scratch;

  // Buffers for a single test: neither they nor the engine keep a candle
  // text for another run.
  static RunBuffers for_one_test() {
    RunBuffers b;
    b.keep_dataset = false;
    b.scratch.keep_candle_texts = false;
    return b;
  }
  // Gives back every buffer but the engine's result text, for a caller
  // that reads only the result of its last run.
  void release_all_but_result();
};

// The run-request text {"candles":[...],"spec":...}: compact, every object's
// keys in byte order, candles in object form, non-finite prices as null.
std::string write_run_request(const json::Value& strategy, std::span<const core::Candle> candles);
// The same into out (cleared first, its storage reused).
void write_run_request(std::string& out, const json::Value& strategy, std::span<const core::Candle> candles);
// Room in s for `more` bytes beyond its size, in one piece: a long text is
// then written into memory mapped in large pages where the system allows,
// instead of being copied from buffer to buffer as it grows. Room not
// written costs address space only.
void reserve_text(std::string& s, std::size_t more);

// The candle array's text, "[...]", appended to out.
void write_candles(std::string& out, std::span<const core::Candle> candles);

// The engine's result text, written into the buffers (valid until they run
// again); the request written into buffers.request, or for the perturbed
// candles into buffers.perturbed_request. The stop check is polled every few
// thousand bars and inside long per-bar work; a run it stops fails.
std::expected<std::string_view, CiError> run_backtest_text(const json::Value& strategy,
                                                           std::span<const core::Candle> candles, RunBuffers& buffers,
                                                           StopCheck* stop = nullptr);

// Its two halves, for a caller that takes them apart: the request written
// into the buffers (the view valid until they write again), then that
// request run, with room first made for the result of `candles` candles.
std::string_view write_backtest_request(const json::Value& strategy, std::span<const core::Candle> candles,
                                        RunBuffers& buffers);
std::expected<std::string_view, CiError> run_backtest_request(std::string_view request, std::size_t candles,
                                                              RunBuffers& buffers, StopCheck* stop = nullptr);

}  // namespace velmor::strategy_ci
