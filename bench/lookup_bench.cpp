// Lookups that grow with the input: the tolerance of every compared metric
// path among n tolerance keys, and the indicators that write each of n rule
// references among n indicators. Both should grow as n log n or better:
// from 10,000 to 40,000 entries the time about four times, not sixteen.
#include <benchmark/benchmark.h>

#include <string>

#include "backtest/engine.hpp"
#include "backtest/spec_reader.hpp"
#include "json/reader.hpp"
#include "json/value.hpp"
#include "strategy_ci/result_diff.hpp"
#include "strategy_ci/tolerance_spec.hpp"

namespace {

using namespace velmor;

// An expected result of n metric paths "k<i>[0]" and as many "k<i>[*]"
// tolerance keys, compared with an equal result.
void BM_ToleranceLookup(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string doc = "{";
  std::string tolerances = "{";
  for (std::size_t i = 0; i < n; ++i) {
    std::string key = "k";
    key += std::to_string(i);
    if (i > 0) {
      doc += ',';
      tolerances += ',';
    }
    doc.append("\"").append(key).append("\":[").append(std::to_string(i)).append("]");
    tolerances.append("\"").append(key).append("[*]\":[\"abs\",0.5]");
  }
  doc += "}";
  tolerances += "}";
  const strategy_ci::ToleranceMap map = *strategy_ci::read_tolerances(*json::parse(tolerances));
  for (auto _ : state) {
    strategy_ci::ResultScan scan({});
    auto diff = strategy_ci::diff_result(doc, doc, map, scan);
    benchmark::DoNotOptimize(diff);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToleranceLookup)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

// A strategy of n indicators, each referenced once by the entry rule: the
// engine built from the read spec (validation, n indicators, the matching).
void BM_RuleReferenceLookup(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string indicators;
  std::string rules;
  for (std::size_t i = 0; i < n; ++i) {
    std::string name = "i";
    name += std::to_string(i);
    if (i > 0) {
      indicators += ',';
      rules += ',';
    }
    indicators.append("\"").append(name).append("\":[\"Sma\",[2]]");
    rules.append("{\"gt\":[\"").append(name).append("\",0]}");
  }
  const std::string text = R"({"symbol":"S","timeframe":"1m","indicators":{)" + indicators +
                           R"(},"entry":{"any":[)" + rules + R"(]},"exit":{"in_position":true},)"
                           R"("sizing":{"type":"fixed_qty","qty":1}})";
  json::Reader reader(text);
  const auto spec = backtest::read_strategy_spec(reader);
  if (!spec) {
    state.SkipWithError("spec not read");
    return;
  }
  for (auto _ : state) {
    auto engine = backtest::Engine::create(*spec, 10000.0);
    if (!engine) state.SkipWithError(engine.error().display().c_str());
    benchmark::DoNotOptimize(engine);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RuleReferenceLookup)->Arg(10'000)->Arg(40'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
