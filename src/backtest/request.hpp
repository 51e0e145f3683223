#pragma once
// The one entry of the backtest engine: run-request text in, run-result text out.
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.hpp"
#include "backtest/result.hpp"
#include "core/records.hpp"
#include "core/stop_hook.hpp"

namespace velmor::backtest {

// Reads the request, validates it, runs the strategy over every candle and
// writes the result. Keeps nothing between calls; safe on several threads.
std::expected<std::string, core::BacktestError> run_request(std::string_view text);

// The storage of one run that a caller keeps for the next: the candles read,
// the equity curve and the result text. A long run's second call then
// writes into memory it already has instead of faulting in fresh pages.
struct RunScratch {
  // A candle list's text ("[...]") and what it reads as: a request whose
  // candles are byte for byte those of a kept text takes the kept candles
  // without reading them again. Two are kept, so that a test's own runs on
  // changed candles do not push out the dataset the next test runs on.
  struct CandleText {
    std::string text;  // empty: nothing kept (the candles are storage only)
    std::vector<core::Candle> candles;
    std::uint64_t last_run = 0;
  };
  std::array<CandleText, 2> candle_texts;
  std::uint64_t runs = 0;
  bool keep_candle_texts = true;  // off for a scratch that serves one run
  std::vector<EquityPoint> equity;
  std::string result;
  std::shared_ptr<void> wide;  // the wide build's own scratch
};

// What a run asks, between bars and inside long per-bar work, whether to
// stop (see core/stop_hook.hpp); none: it never stops. A run stopped this
// way fails with BacktestError::stopped(). The function is called on the
// thread that runs the request.
struct RunStop {
  core::StopHook::Poll poll = nullptr;
  void* context = nullptr;
};

// Which build of the engine runs a request: the baseline x86-64 one, or the
// x86-64-v3 one (hardware FMA, AVX2) where it was built and the processor
// has it. Both give the same bytes.
enum class CodePath : std::uint8_t { Baseline, Wide };
// Whether the wide build is there and this processor can run it.
bool wide_available();
// Wide where available, else baseline.
CodePath default_code_path();

// The same run on the default path; the result text is in the scratch (the
// view is valid until the scratch is used again).
std::expected<std::string_view, core::BacktestError> run_request(std::string_view text, RunScratch& scratch,
                                                                 RunStop stop = {});
// The same on the given path (the baseline when the wide one is not
// available).
std::expected<std::string_view, core::BacktestError> run_request(std::string_view text, RunScratch& scratch,
                                                                 CodePath path, RunStop stop = {});

}  // namespace velmor::backtest
