// The engine's hot path: a price-only strategy over 1,000,000 generated
// candles, through the step loop alone and through run_request text in,
// text out.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "backtest/engine.hpp"
#include "backtest/request.hpp"
#include "backtest/rules.hpp"
#include "backtest/spec.hpp"

namespace {

using namespace velmor;

// Every benchmark here reports items as iterations times kBars, so changing it changes the work
// and the reported rate together.
constexpr std::size_t kBars = 1'000'000;

// The candles are a random walk from a fixed seed, so every run sees the same data. Each bar opens
// at the previous close and sits one minute after the last, starting from time zero. High and low
// are the larger and smaller of open and close, widened by 0.2%, so open 100 and close 100.5 give
// high 100.701 and low 99.8.
std::vector<core::Candle> make_candles(std::size_t n) {
  std::vector<core::Candle> out;
  out.reserve(n);
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  double price = 100.0;
  for (std::size_t i = 0; i < n; ++i) {
    // The 64-bit state wraps on overflow. Its top bits are scaled, centred on zero and multiplied
    // by 0.02 to give the close's fractional move for this bar.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double step = (static_cast<double>(s >> 11) / 9007199254740992.0 - 0.5) * 0.02;
    const double open = price;
    price = price * (1.0 + step);
    const double hi = (open > price ? open : price) * 1.002;
    const double lo = (open < price ? open : price) * 0.998;
    out.push_back({static_cast<std::int64_t>(i) * 60000, open, hi, lo, price, 1000.0});
  }
  return out;
}

backtest::Operand close_op() {
  return backtest::Operand::make_expr(backtest::OperandExpr::make_price(backtest::PriceField::Close));
}
// The close one bar back, which both rules compare the current close against.
backtest::Operand prev_close() { return backtest::Operand::make_expr(backtest::OperandExpr::make_prev(close_op(), 1)); }

// This is the same strategy that kSpecText spells as text, so BM_StepLoop and the run_request
// benchmarks run the same rules; change both together.
backtest::StrategySpec make_spec() {
  backtest::StrategySpec s;
  s.symbol = "BTC";
  s.timeframe = "1m";
  s.entry = backtest::Condition::make_binary(backtest::Condition::Kind::CrossAbove, close_op(), prev_close());
  s.exit = backtest::Condition::make_binary(backtest::Condition::Kind::Lt, close_op(), prev_close());
  s.sizing = backtest::Sizing{backtest::Sizing::Kind::FixedFraction, 1.0, 0};
  s.costs.taker_bps = 10.0;
  s.risk.stop_loss_pct = 2.0;
  backtest::index_refs(s);
  return s;
}

const char* kSpecText =
    R"({"symbol":"BTC","timeframe":"1m","indicators":{},)"
    R"("entry":{"cross_above":[{"price":"close"},{"prev":[{"price":"close"},1]}]},)"
    R"("exit":{"lt":[{"price":"close"},{"prev":[{"price":"close"},1]}]},)"
    R"("sizing":{"type":"fixed_fraction","fraction":1},"costs":{"taker_bps":10},"risk":{"stop_loss_pct":2}})";

// Without a precision argument, to_chars writes the shortest text that reads back as the same
// double, and 32 bytes holds the longest such text.
void append_number(std::string& out, double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The candles go out as arrays in the order time, open, high, low, close, volume. The first bar of
// make_candles, for example, starts "[0,100,".
std::string make_request(const std::vector<core::Candle>& candles) {
  std::string t = R"({"spec":)";
  t += kSpecText;
  t += R"(,"candles":[)";
  for (std::size_t i = 0; i < candles.size(); ++i) {
    const auto& c = candles[i];
    if (i) t += ',';
    t += '[';
    char buf[24];
    // 24 bytes is enough for any int64 in decimal, sign included.
    const auto r = std::to_chars(buf, buf + sizeof buf, c.time);
    t.append(buf, r.ptr);
    for (double v : {c.open, c.high, c.low, c.close, c.volume}) {
      t += ',';
      append_number(t, v);
    }
    t += ']';
  }
  t += "]}";
  return t;
}

// Candles and spec are built once, outside the timed loop. Each iteration pays for creating a
// fresh engine, reserving room, stepping every bar and finishing.
void BM_StepLoop(benchmark::State& state) {
  const auto candles = make_candles(kBars);
  const auto spec = make_spec();
  for (auto _ : state) {
    auto e = backtest::Engine::create(spec, 10000.0);
    if (!e) {
      state.SkipWithError("engine not built");
      return;
    }
    e->reserve(candles.size());
    for (const auto& c : candles) {
      if (!e->step(c, {})) state.SkipWithError("step failed");
    }
    auto r = std::move(*e).finish();
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBars));
}
BENCHMARK(BM_StepLoop)->Unit(benchmark::kMillisecond);

long minor_faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Calls of `call(text)` over the 17-digit request, with the page faults
// each call takes.
template <class Call>
void run_calls(benchmark::State& state, const std::string& text, Call call) {
  // Faults are read once before the loop and once after, so the counter averages over all
  // iterations: 3000 faults over 10 calls reports 300 per call.
  const long faults = minor_faults();
  for (auto _ : state) {
    auto r = call(text);
    if (!r) {
      // Returning here leaves the counters unset for a failed run.
      state.SkipWithError(r.error().display().c_str());
      return;
    }
    benchmark::DoNotOptimize(r);
  }
  state.counters["faults/call"] = static_cast<double>(minor_faults() - faults) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBars));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Each call on its own: fresh memory for the candles, the curve and the text.
void BM_RunRequest(benchmark::State& state) {
  // The request text is built before run_calls, so its construction is never timed.
  run_calls(state, make_request(make_candles(kBars)), [](const std::string& t) { return backtest::run_request(t); });
}
BENCHMARK(BM_RunRequest)->Unit(benchmark::kMillisecond);

// Calls that keep their storage from one to the next, as the strategy CI's
// workers do.
void BM_RunRequestReused(benchmark::State& state) {
  const auto text = make_request(make_candles(kBars));
  backtest::RunScratch scratch;
  // One untimed call fills the scratch first, so the timed calls measure reuse of storage that is
  // already grown.
  if (!backtest::run_request(text, scratch)) state.SkipWithError("run failed");
  run_calls(state, text, [&scratch](const std::string& t) { return backtest::run_request(t, scratch); });
}
BENCHMARK(BM_RunRequestReused)->Unit(benchmark::kMillisecond);

// The same kept storage with candles it has not read before: three requests
// whose candles differ in the last digit of one price, in turn, so that
// neither kept candle text matches and every call reads its candles.
void BM_RunRequestReusedNewCandles(benchmark::State& state) {
  auto candles = make_candles(kBars);
  std::vector<std::string> texts;
  for (int k = 0; k < 3; ++k) {
    // Each pass moves the first close up to the next representable double. Because to_chars writes
    // the shortest round-trip text, each of the three request texts differs.
    candles[0].close = std::nextafter(candles[0].close, 1e9);
    texts.push_back(make_request(candles));
  }
  backtest::RunScratch scratch;
  // All three texts go through the scratch once before timing starts.
  for (const auto& t : texts)
    if (!backtest::run_request(t, scratch)) state.SkipWithError("run failed");
  std::size_t next = 0;
  // The argument is ignored: texts[0] is passed only so the bytes count has a size. Because next
  // advances before each call, the texts run in the order 1, 2, 0, 1, and so on.
  run_calls(state, texts[0], [&](const std::string&) {
    next = (next + 1) % texts.size();
    return backtest::run_request(texts[next], scratch);
  });
}
BENCHMARK(BM_RunRequestReusedNewCandles)->Unit(benchmark::kMillisecond);

}  // namespace
