#include "strategy_ci/bless.hpp"

#include <cmath>

#include "json/writer.hpp"
#include "strategy_ci/runner.hpp"
#include "strategy_ci/text_walk.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

// A rounded number keeps its own form where the rounding is not finite.
void write_rounded_number(std::string& out, const json::Number& n) {
  const double r = round8(n.to_f64());
  if (std::isfinite(r)) {
    json::write_number(out, r);
    return;
  }
  json::write_value(out, json::Value(n));
}

// The rounded result written as the walk hears it: members already come
// in byte order of their keys, of a repeated key the last.
class RoundedWriter : public WalkListener {
 public:
  explicit RoundedWriter(std::string& out) : out_(out) {}

  void key(std::string_view k) {
    if (out_.back() != '{') out_.push_back(',');
    json::write_string(out_, k);
    out_.push_back(':');
  }
  void index(std::size_t i) {
    if (i != 0) out_.push_back(',');
  }
  void open_object() { out_.push_back('{'); }
  void close_object() { out_.push_back('}'); }
  void open_array() { out_.push_back('['); }
  void close_array() { out_.push_back(']'); }
  void number(const json::Number& n) { write_rounded_number(out_, n); }
  void null() { json::write_null(out_); }
  void text(std::string_view s) { json::write_string(out_, s); }
  void boolean(bool b) { json::write_bool(out_, b); }

 private:
  std::string& out_;
};

}  // namespace

void write_rounded(std::string& out, std::string_view text) {
  RoundedWriter writer(out);
  TextWalk walk(text);
  walk.walk(walk.root(), writer);
}

std::expected<std::string, CiError> bless_text(const StrategyTest& test, const DatasetMap& data, StopCheck* stop) {
  const auto* candles = data.find(test.dataset_ref);
  if (candles == nullptr) return std::unexpected(CiError::data("missing dataset: " + test.dataset_ref));
  RunBuffers buffers = RunBuffers::for_one_test();
  auto reply = run_backtest_text(test.strategy, *candles, buffers, stop);
  if (!reply) return std::unexpected(std::move(reply.error()));
  return blessed_text(test, buffers);
}

std::string blessed_text(const StrategyTest& test, RunBuffers& buffers) {
  // Only the result text is read from here on.
  buffers.release_all_but_result();
  const std::string_view text(buffers.scratch.result);
  std::string out;
  // The rounded result is about as long as the result.
  reserve_text(out, text.size() + text.size() / 8 + 4096);
  test.write_json(out, [&](std::string& o) { write_rounded(o, text); });
  return out;
}

}  // namespace velmor::strategy_ci
