#include "strategy_ci/runner.hpp"

#include <algorithm>
#include <cstdint>
#include <charconv>
#include <cstring>

#include "backtest/request.hpp"
#include "json/writer.hpp"
#include "strategy_ci/large_pages.hpp"

namespace velmor::strategy_ci {
namespace {

char* put(char* p, std::string_view s) { return std::copy(s.begin(), s.end(), p); }

// One candle in object form, built in a buffer and appended in one piece.
void write_candle(std::string& out, const core::Candle& c) {
  char buf[256];
  static_assert(sizeof buf >= 64 + 5 * json::NUMBER_MAX + 20);
  char* p = json::write_number(put(buf, "{\"close\":"), c.close);
  p = json::write_number(put(p, ",\"high\":"), c.high);
  p = json::write_number(put(p, ",\"low\":"), c.low);
  p = json::write_number(put(p, ",\"open\":"), c.open);
  p = put(p, ",\"time\":");
  p = std::to_chars(p, p + 20, c.time).ptr;
  p = json::write_number(put(p, ",\"volume\":"), c.volume);
  *p++ = '}';
  out.append(buf, p);
}

// The candles whose text sizes the room for the rest.
constexpr std::size_t SAMPLE = 64;

// The room a result text is given per candle: an equity point's share and
// that of a trade on every sixteenth candle.
constexpr std::size_t RESULT_PER_CANDLE = 64 + 256 / 16;

}  // namespace

void reserve_text(std::string& s, std::size_t more) {
  if (s.capacity() - s.size() >= more) return;
  s.reserve(s.size() + more);
  advise_large_pages(s.data(), s.capacity());
}

// Written straight from the candles, in the text that the value writer would
// give the request's value tree: no tree is built for the candles per run.
// The first candles' text sizes the room for the rest, with an eighth more.
void write_candles(std::string& out, std::span<const core::Candle> candles) {
  const std::size_t start = out.size();
  out.push_back('[');
  for (std::size_t i = 0; i < candles.size(); ++i) {
    if (i != 0) out.push_back(',');
    write_candle(out, candles[i]);
    if (i + 1 == SAMPLE && candles.size() > 2 * SAMPLE) {
      const std::size_t each = (out.size() - start) / SAMPLE + 1;
      const std::size_t rest = candles.size() - SAMPLE;
      reserve_text(out, rest * each + rest * each / 8 + 64);
    }
  }
  out.push_back(']');
}

namespace {

// The request's members after its candles.
void write_request_tail(std::string& out, const json::Value& strategy) {
  out += ",\"spec\":";
  json::write_value(out, strategy);
  out.push_back('}');
}

}  // namespace

void write_run_request(std::string& out, const json::Value& strategy, std::span<const core::Candle> candles) {
  out.assign("{\"candles\":");
  write_candles(out, candles);
  write_request_tail(out, strategy);
}

std::string write_run_request(const json::Value& strategy, std::span<const core::Candle> candles) {
  std::string out;
  write_run_request(out, strategy, candles);
  return out;
}

namespace {

// Byte-equal candles write byte-equal text (a candle has no padding bytes).
static_assert(sizeof(core::Candle) == sizeof(std::int64_t) + 5 * sizeof(double));
bool same_candles(std::span<const core::Candle> a, std::span<const core::Candle> b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

// The engine's stop hook on a stop check: on any thread but the check's own
// this only reads whether stop was said.
bool poll_stop_check(void* stop) { return static_cast<StopCheck*>(stop)->poll(); }

}  // namespace

std::string_view write_backtest_request(const json::Value& strategy, std::span<const core::Candle> candles,
                                        RunBuffers& buffers) {
  std::string* request = &buffers.request;
  if (candles.data() == buffers.perturbed.data()) {
    // A fuzz run's candles are its own: written once, not kept.
    request = &buffers.perturbed_request;
    write_run_request(*request, strategy, candles);
    return *request;
  }
  if (buffers.candles_end != 0 && same_candles(candles, buffers.dataset_candles)) {
    request->resize(buffers.candles_end);
  } else {
    request->assign("{\"candles\":");
    write_candles(*request, candles);
    buffers.candles_end = request->size();
    if (buffers.keep_dataset)
      buffers.dataset_candles.assign(candles.begin(), candles.end());
    else
      buffers.candles_end = 0;
  }
  write_request_tail(*request, strategy);
  return *request;
}

std::expected<std::string_view, CiError> run_backtest_request(std::string_view request, std::size_t candles,
                                                              RunBuffers& buffers, StopCheck* stop) {
  // Room for the result text as the engine sizes it (a few dozen bytes per
  // candle, more per trade), taken here in large pages; the engine takes
  // more itself when a run needs it.
  buffers.scratch.result.clear();
  reserve_text(buffers.scratch.result, candles * RESULT_PER_CANDLE);
  backtest::RunStop hook;
  if (stop != nullptr) hook = {&poll_stop_check, stop};
  auto reply = backtest::run_request(request, buffers.scratch, hook);
  if (!reply) return std::unexpected(CiError::backtest(reply.error()));
  return *reply;
}

std::expected<std::string_view, CiError> run_backtest_text(const json::Value& strategy,
                                                           std::span<const core::Candle> candles, RunBuffers& buffers,
                                                           StopCheck* stop) {
  const std::string_view request = write_backtest_request(strategy, candles, buffers);
  return run_backtest_request(request, candles.size(), buffers, stop);
}

void RunBuffers::release_all_but_result() {
  request = std::string();
  candles_end = 0;
  dataset_candles = {};
  perturbed = {};
  perturbed_request = std::string();
  std::string result = std::move(scratch.result);
  scratch = backtest::RunScratch();
  scratch.result = std::move(result);
}

}  // namespace velmor::strategy_ci
