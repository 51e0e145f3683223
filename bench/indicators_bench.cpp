// Update cost of each indicator type built so far: ns per update over
// 1,000,000 bars, through the adapter as the engine drives it. Feed-fed
// types get generated feeds: a derivatives snapshot, a book of 10 levels a
// side, 5 trade prints and a cross-section of 50 members per bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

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

// The feed records, generated once around the first kFeedBars closes and
// cycled through: 1,000,000 sections of 50 members would not fit in
// memory, and a pool larger than the caches reads as a real run does.
constexpr std::size_t kFeedBars = 1 << 14;
constexpr std::size_t kBookDepth = 10;
constexpr std::size_t kPrintsPerBar = 5;
constexpr std::size_t kMembers = 50;

struct Feeds {
  std::vector<core::DerivativesTick> ticks;
  std::vector<core::OrderBook> books;
  std::vector<core::TradePrint> prints;  // kPrintsPerBar per bar
  std::vector<core::CrossSection> sections;
};

const Feeds& feeds() {
  static const Feeds f = [] {
    const auto& bars = candles();
    Feeds g;
    g.ticks.reserve(kFeedBars);
    g.books.reserve(kFeedBars);
    g.prints.reserve(kFeedBars * kPrintsPerBar);
    g.sections.reserve(kFeedBars);
    std::uint64_t s = 0x853c49e6748fea9bULL;
    // [0, 1)
    auto next = [&s] {
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      return static_cast<double>(s % 10007) / 10007.0;
    };
    double oi = 1e6;
    for (std::size_t i = 0; i < kFeedBars; ++i) {
      const core::Candle& c = bars[i];
      const double px = c.close;
      oi = std::max(1.0, oi + (next() - 0.5) * 1e4);
      g.ticks.push_back({(next() - 0.5) * 2e-4, px * (1.0 + (next() - 0.5) * 1e-3), px,
                         px * (1.0 + next() * 2e-3), oi, 400.0 + 200.0 * next(), 400.0 + 200.0 * next(),
                         300.0 + 100.0 * next(), 300.0 + 100.0 * next(), 20.0 * next(), 20.0 * next(), c.time});
      core::OrderBook b;
      for (std::size_t j = 0; j < kBookDepth; ++j) {
        const double step = 0.01 * static_cast<double>(j + 1);
        b.bids.push_back({px - step, 1.0 + 9.0 * next()});
        b.asks.push_back({px + step, 1.0 + 9.0 * next()});
      }
      g.books.push_back(std::move(b));
      for (std::size_t k = 0; k < kPrintsPerBar; ++k)
        g.prints.push_back({px + (next() - 0.5) * 0.05, 0.1 + 3.0 * next(),
                            next() < 0.5 ? core::Side::Buy : core::Side::Sell, c.time + static_cast<std::int64_t>(k)});
      core::CrossSection x;
      x.timestamp = c.time;
      for (std::size_t m = 0; m < kMembers; ++m) {
        const double u = next();
        const double change = u < 0.1 ? 0.0 : (u - 0.5) * 4.0;
        x.members.push_back({change, 1000.0 * next(), next() < 0.05, next() < 0.05, false, false});
      }
      g.sections.push_back(std::move(x));
    }
    return g;
  }();
  return f;
}

// As drive, with the feed records of the type's input kind pointed at (the
// snapshot is held by value in the context and copied in).
double drive_feeds(core::IndicatorAdapter& adapter, const std::vector<core::Candle>& bars, registry::InputKind kind) {
  using K = registry::InputKind;
  const Feeds& f = feeds();
  const bool ticks = kind == K::Derivatives;
  const bool books = kind == K::OrderBook || kind == K::TradesBook;
  const bool prints = kind == K::Trades || kind == K::TradesBook;
  const bool sections = kind == K::CrossSection;
  const std::span<const core::TradePrint> all_prints(f.prints);
  double acc = 0.0;
  core::Candle slot{};
  core::BarContext ctx{std::nullopt, std::nullopt, slot, {}, nullptr, nullptr};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    slot = bars[i];
    const std::size_t k = i % kFeedBars;
    if (ticks) ctx.derivs = f.ticks[k];
    if (books) ctx.book = &f.books[k];
    if (prints) ctx.trades = all_prints.subspan(k * kPrintsPerBar, kPrintsPerBar);
    if (sections) ctx.section = &f.sections[k];
    if (auto v = adapter.update(ctx)) acc += *v;
  }
  return acc;
}

bool feed_fed(registry::InputKind kind) {
  using K = registry::InputKind;
  return kind == K::Derivatives || kind == K::OrderBook || kind == K::Trades || kind == K::TradesBook ||
         kind == K::CrossSection;
}

// Params: the type name and its period.
void BM_Update(benchmark::State& state, std::string type, registry::InputKind kind) {
  const auto& bars = candles();
  const std::vector<double>* refs = kind == registry::InputKind::Pair ? &references() : nullptr;
  if (feed_fed(kind)) feeds();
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
    double acc = feed_fed(kind) ? drive_feeds(*adapter, bars, kind) : drive(*adapter, bars, refs);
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
  indicators::SingleAdapter<Identity, indicators::CloseFeed> id(Identity{}, 1);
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
    benchmark::RegisterBenchmark(("update/" + std::string(e.name)).c_str(), BM_Update, std::string(e.name), e.input())
        ->Arg(14)
        ->Arg(200)
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}();

}  // namespace
