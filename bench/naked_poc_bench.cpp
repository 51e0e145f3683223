// "NakedPoc" over a long rising series with period 1: every bar closes a
// block, and since each bar opens above the last one's point of control no
// level is ever traded through, so the naked levels pile up to one per bar.
// A scan of the levels would make the run quadratic; one iteration is
// 1,000,000 bars, so its time in ms reads as ns per bar.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/candle/naked_poc.hpp"

namespace {

using namespace velmor;

constexpr std::size_t kBars = 1'000'000;

const std::vector<core::Candle>& rising() {
  static const std::vector<core::Candle> c = [] {
    std::vector<core::Candle> v;
    v.reserve(kBars);
    std::uint64_t s = 0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < kBars; ++i) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      const double low = 100.0 + 0.1 * static_cast<double>(i);
      const double high = low + 0.5 + static_cast<double>(s % 100) * 0.01;
      const double close = low + (high - low) * static_cast<double>(s % 7) / 6.0;
      v.push_back({static_cast<std::int64_t>(i) * 60'000, low, high, low, close, 1000.0 + static_cast<double>(s % 500)});
    }
    return v;
  }();
  return c;
}

// Through the candle adapter, as the engine drives it. Arg: bins.
void BM_NakedPocRising(benchmark::State& state) {
  const auto& bars = rising();
  std::size_t levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto core = indicators::NakedPoc::create(1, static_cast<std::uint64_t>(state.range(0)));
    if (!core) {
      state.SkipWithError(core.error().display().c_str());
      return;
    }
    auto adapter = std::make_unique<indicators::SingleAdapter<indicators::NakedPoc, indicators::CandleFeed>>(std::move(*core), 1);
    state.ResumeTiming();
    double acc = 0.0;
    core::Candle slot{};
    core::BarContext ctx{std::nullopt, std::nullopt, slot, {}, nullptr, nullptr};
    for (const auto& b : bars) {
      slot = b;
      if (auto v = adapter->update(ctx)) acc += *v;
    }
    benchmark::DoNotOptimize(acc);
    state.PauseTiming();
    levels = adapter->state().naked_levels();
    adapter.reset();
    state.ResumeTiming();
  }
  state.counters["naked_levels"] = static_cast<double>(levels);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBars));
}
BENCHMARK(BM_NakedPocRising)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
