// Prints every built indicator type's values and named outputs, bit for
// bit, over a fixed series with every feed. Built once for the baseline and
// once as the wide copy: the two listings must be the same bytes.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

namespace {

using namespace velmor;

std::uint64_t mix(std::uint64_t h, double v) {
  // The double's exact bit pattern is mixed in rather than its numeric value, so a change such as
  // 0.0 to -0.0 changes the digest. The multiply wraps modulo 2^64.
  return (h ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001B3ULL;  // FNV-style step
}

}  // namespace

int main(int argc, char** argv) {
  // --can-run-wide: whether this processor runs the wide build (exit 0) or
  // not (exit 77, a skipped test).
  if (argc > 1 && std::string(argv[1]) == "--can-run-wide") return __builtin_cpu_supports("x86-64-v3") ? 0 : 77;
  // The series depends only on sin and cos of the bar index. Each candle opens at the previous
  // close, and high and low are padded beyond both open and close. Timestamps step by 60.
  constexpr std::size_t kBars = 600;
  std::vector<core::Candle> candles;
  double prev = 100.0;
  for (std::size_t i = 0; i < kBars; ++i) {
    const double x = static_cast<double>(i);
    const double close = 100.0 + 7.0 * std::sin(x * 0.173) + 0.013 * x + 0.37 * std::sin(x * 1.91);
    const double high = std::max(prev, close) + 0.3 + 0.11 * std::fabs(std::sin(x));
    const double low = std::min(prev, close) - 0.4 - 0.07 * std::fabs(std::cos(x));
    candles.push_back({static_cast<std::int64_t>(i) * 60, prev, high, low, close, 900.0 + 130.0 * std::cos(x * 0.37)});
    prev = close;
  }
  for (const auto& e : registry::catalogue()) {
    // Entries with no builder and aliases are skipped, so each indicator type is listed once.
    if (e.build == nullptr || e.route == registry::Route::Alias) continue;
    for (std::uint64_t period : {5u, 14u}) {
      auto params = registry::sample_params(e.name, period);
      // A name with no sample parameters for this period is skipped silently and prints no line.
      if (!params) continue;
      auto built = registry::build_indicator(e.name, *params);
      if (!built) {
        // A build failure is printed rather than stopping the run, so the two listings still line
        // up.
        std::printf("%.*s %" PRIu64 " not built\n", static_cast<int>(e.name.size()), e.name.data(), period);
        continue;
      }
      core::IndicatorAdapter& a = **built;
      std::uint64_t h = 0xCBF29CE484222325ULL;
      std::size_t values = 0;
      for (std::size_t i = 0; i < kBars; ++i) {
        const double x = static_cast<double>(i);
        const core::Candle& c = candles[i];
        // Every feed is rebuilt per bar from the index and close, so indicators reading
        // derivatives, the two-level book, trades or the two-member cross section get the same
        // input in both builds.
        core::DerivativesTick d{};
        d.funding_rate = 0.0001 * std::cos(x);
        d.mark_price = c.close;
        d.index_price = c.close - 0.1;
        d.futures_price = c.close + 0.3;
        d.open_interest = 1000.0 + 50.0 * std::sin(x * 0.2);
        d.long_size = 60.0 + static_cast<double>(i % 7);
        d.short_size = 40.0 + static_cast<double>(i % 5);
        d.taker_buy_volume = 10.0 + static_cast<double>(i % 3);
        d.taker_sell_volume = 9.0 + static_cast<double>(i % 4);
        core::OrderBook book;
        book.bids = {{c.close - 0.5, 3.0 + static_cast<double>(i % 4)}, {c.close - 1.0, 5.0}};
        book.asks = {{c.close + 0.5, 2.0 + static_cast<double>(i % 3)}, {c.close + 1.0, 4.0}};
        std::vector<core::TradePrint> trades(2);
        trades[0].price = c.close;
        trades[0].size = 1.5;
        trades[0].side = core::Side::Buy;
        trades[1].price = c.close - 0.2;
        trades[1].size = 1.0 + static_cast<double>(i % 5);
        trades[1].side = core::Side::Sell;
        core::CrossSection section;
        section.members.resize(2);
        section.members[0].change = 0.01 * std::sin(x);
        section.members[0].volume = 100.0;
        section.members[0].new_high = i % 4 == 0;
        section.members[1].change = -0.02 * std::cos(x);
        section.members[1].volume = 200.0;
        section.members[1].new_low = i % 5 == 0;
        // book and section are passed by address and live only for this bar's iteration.
        core::BarContext ctx{c.close * 0.5 + 3.0 * std::sin(x * 0.07), d, c, trades, &book, &section};
        // Only bars where update yields a value are counted and hashed, each with every named
        // output in the order outputs() returns them.
        if (auto v = a.update(ctx)) {
          ++values;
          h = mix(h, *v);
          for (const auto& [name, out] : a.outputs()) h = mix(h, out);
        }
      }
      // One line per type and period: name, period, number of values, and the digest as 16 hex
      // digits.
      std::printf("%.*s %" PRIu64 " %zu %016" PRIx64 "\n", static_cast<int>(e.name.size()), e.name.data(), period,
                  values, h);
    }
  }
  return 0;
}
