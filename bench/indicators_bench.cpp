// Update cost of each indicator type built so far: ns per update over
// 1,000,000 closes, through the adapter as the engine drives it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"
#include "registry/samples.hpp"

namespace {

using namespace velmor;

constexpr std::size_t kBars = 1'000'000;

const std::vector<core::Candle>& candles() {
  static const std::vector<core::Candle> c = [] {
    std::vector<core::Candle> v;
    v.reserve(kBars);
    std::uint64_t s = 0x9e3779b97f4a7c15ULL;
    double price = 100.0;
    for (std::size_t i = 0; i < kBars; ++i) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      price += (static_cast<double>(s % 2001) - 1000.0) * 1e-4;
      if (price < 1.0) price = 1.0;
      v.push_back({static_cast<std::int64_t>(i) * 60'000, price, price + 0.5, price - 0.5, price, 1000.0});
    }
    return v;
  }();
  return c;
}

// Feeds every bar to the adapter; the sum of its answers. Pair types also
// get a reference close per bar.
double drive(core::IndicatorAdapter& adapter, const std::vector<core::Candle>& bars,
             const std::vector<double>* refs = nullptr) {
  double acc = 0.0;
  // One context for the run, its candle slot refreshed per bar: building
  // a BarContext per bar zeroes its 160 bytes, which costs more than most
  // updates.
  core::Candle slot{};
  core::BarContext ctx{std::nullopt, std::nullopt, slot, {}, nullptr, nullptr};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    slot = bars[i];
    if (refs != nullptr) ctx.reference = (*refs)[i];
    if (auto v = adapter.update(ctx)) acc += *v;
  }
  return acc;
}

// A reference close that half follows the generated closes, with noise of
// its own, always positive.
const std::vector<double>& references() {
  static const std::vector<double> r = [] {
    const auto& bars = candles();
    std::vector<double> v;
    v.reserve(bars.size());
    std::uint64_t s = 0x2545f4914f6cdd1dULL;
    double noise = 0.0;
    for (const auto& c : bars) {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      noise += (static_cast<double>(s % 2001) - 1000.0) * 5e-5;
      v.push_back(std::max(1.0, 50.0 + 0.5 * (c.close - 100.0) + noise));
    }
    return v;
  }();
  return r;
}

// Params: the type name and its period.
void BM_Update(benchmark::State& state, std::string type, bool pair) {
  const auto& bars = candles();
  const std::vector<double>* refs = pair ? &references() : nullptr;
  const std::vector<double> params = *registry::sample_params(type, static_cast<std::uint64_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto built = registry::build_indicator(type, params);
    if (!built) {
      state.SkipWithError(built.error().display().c_str());
      return;
    }
    auto adapter = std::move(*built);
    state.ResumeTiming();
    double acc = drive(*adapter, bars, refs);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBars));
}

// The floor: the same loop through an adapter whose core returns the close.
struct Identity {
  std::optional<double> update(double x) { return x; }
};
void BM_Baseline(benchmark::State& state) {
  const auto& bars = candles();
  indicators::CloseAdapter<Identity> id(Identity{}, 1);
  core::IndicatorAdapter* adapter = &id;
  benchmark::DoNotOptimize(adapter);
  for (auto _ : state) {
    double acc = drive(*adapter, bars);
    benchmark::DoNotOptimize(acc);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBars));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

// Every type whose family is built, at a short and a long period. One
// iteration is 1,000,000 updates, so its time in ms reads as ns per update.
const int registered = [] {
  for (const auto& e : registry::catalogue()) {
    if (e.build == nullptr || e.route == registry::Route::Alias || !registry::sample_params(e.name, 14)) continue;
    benchmark::RegisterBenchmark(("update/" + std::string(e.name)).c_str(), BM_Update, std::string(e.name),
                                 e.input == registry::InputKind::Pair)
        ->Arg(14)
        ->Arg(200)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
