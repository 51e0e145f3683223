// Reading 100,000 candles (array and object form) with our reader (the
// general field-table path, and core::read_candles with its fast path) and
// with RapidJSON, and writing an equity series of the same length.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/record_io.hpp"
#include "core/records.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"

namespace {

using velmor::core::Candle;
namespace json = velmor::json;

// ours and records both reject a read whose candle count differs from N.
constexpr std::size_t N = 100'000;

// Each entry names a key, whether the key must be present, and the reader call that stores its
// value into the Candle member. Only volume may be left out.
constexpr json::Field<Candle, json::Reader> CANDLE_FIELDS[] = {
    {"time", json::Presence::Required, json::store<&Candle::time, &json::Reader::read_i64>},
    {"open", json::Presence::Required, json::store<&Candle::open, &json::Reader::read_f64>},
    {"high", json::Presence::Required, json::store<&Candle::high, &json::Reader::read_f64>},
    {"low", json::Presence::Required, json::store<&Candle::low, &json::Reader::read_f64>},
    {"close", json::Presence::Required, json::store<&Candle::close, &json::Reader::read_f64>},
    {"volume", json::Presence::Defaulted, json::store<&Candle::volume, &json::Reader::read_f64>},
};
constexpr json::Record<Candle, json::Reader> CANDLE{"struct Candle", "struct Candle with 6 elements", CANDLE_FIELDS};

// The seed is fixed at 7, so text() and BM_WriteEquity each get the same candles. Open is the
// walk's price before the step and close the price after it, both rounded to cents, so each open
// equals the previous close. Volume is round(step × 1e6 + 1e6) / 1000: a step of 0.2 gives 1200.
std::vector<Candle> make_candles() {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> step(-0.5, 0.5);
  std::vector<Candle> out;
  double price = 100.0;
  for (std::size_t i = 0; i < N; ++i) {
    Candle c;
    c.time = 1'700'000'000'000 + static_cast<std::int64_t>(i) * 60'000;
    c.open = std::round(price * 100) / 100;
    price += step(rng);
    c.close = std::round(price * 100) / 100;
    c.high = std::max(c.open, c.close) + 0.25;
    c.low = std::min(c.open, c.close) - 0.25;
    c.volume = std::round(step(rng) * 1e6 + 1e6) / 1000;
    out.push_back(c);
  }
  return out;
}

// The array form writes the fields in the same order that rapid reads them by index 0 to 5. The
// object form writes every key, volume included.
std::string candles_text(bool objects) {
  std::string out;
  json::ArrayWriter list(out);
  for (const Candle& c : make_candles()) {
    std::string& s = list.next();
    if (objects) {
      json::ObjectWriter o(s);
      json::write_i64(o.key("time"), c.time);
      json::write_number(o.key("open"), c.open);
      json::write_number(o.key("high"), c.high);
      json::write_number(o.key("low"), c.low);
      json::write_number(o.key("close"), c.close);
      json::write_number(o.key("volume"), c.volume);
      o.close();
    } else {
      json::ArrayWriter a(s);
      json::write_i64(a.next(), c.time);
      json::write_number(a.next(), c.open);
      json::write_number(a.next(), c.high);
      json::write_number(a.next(), c.low);
      json::write_number(a.next(), c.close);
      json::write_number(a.next(), c.volume);
      a.close();
    }
  }
  list.close();
  return out;
}

// Both texts are function-local statics built on the first call for either form. Each benchmark
// makes that call before its timed loop, so text generation is never timed.
const std::string& text(bool objects) {
  static const std::string arrays = candles_text(false);
  static const std::string objs = candles_text(true);
  return objects ? objs : arrays;
}

void ours(benchmark::State& state, bool objects) {
  const std::string& t = text(objects);
  for (auto _ : state) {
    json::Reader r(t);
    std::vector<Candle> candles;
    // read_seq calls this once per array element. An error returned from read_record ends the
    // sequence and comes back in ok.
    auto ok = json::read_seq(r, [&](json::Reader& rr) -> std::expected<void, json::Error> {
      Candle c{};
      if (auto k = json::read_record(rr, c, CANDLE); !k) return k;
      candles.push_back(c);
      return {};
    });
    if (!ok || !r.finish() || candles.size() != N) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(candles.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

// The candle list reader the run request uses.
void records(benchmark::State& state, bool objects) {
  const std::string& t = text(objects);
  for (auto _ : state) {
    json::Reader r(t);
    auto candles = velmor::core::read_candles(r);
    if (!candles || !r.finish() || candles->size() != N) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(candles->data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

// RapidJSON: parse into its document, then take the candles out of it.
template <unsigned Flags>
void rapid(benchmark::State& state, bool objects) {
  const std::string& t = text(objects);
  for (auto _ : state) {
    rapidjson::Document d;
    d.Parse<Flags>(t.data(), t.size());
    if (d.HasParseError() || !d.IsArray()) state.SkipWithError("parse failed");
    std::vector<Candle> candles;
    // Values are taken by key or by position without checking their types. Only the outer array is
    // checked after parsing.
    for (const auto& e : d.GetArray()) {
      Candle c;
      if (objects) {
        c.time = e["time"].GetInt64();
        c.open = e["open"].GetDouble();
        c.high = e["high"].GetDouble();
        c.low = e["low"].GetDouble();
        c.close = e["close"].GetDouble();
        c.volume = e["volume"].GetDouble();
      } else {
        c.time = e[0].GetInt64();
        c.open = e[1].GetDouble();
        c.high = e[2].GetDouble();
        c.low = e[3].GetDouble();
        c.close = e[4].GetDouble();
        c.volume = e[5].GetDouble();
      }
      candles.push_back(c);
    }
    benchmark::DoNotOptimize(candles.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

// Each wrapper fixes the form for a benchmark, since BENCHMARK takes a function of the State
// alone.
void BM_Ours_Array(benchmark::State& s) { ours(s, false); }
void BM_Ours_Object(benchmark::State& s) { ours(s, true); }
void BM_Records_Array(benchmark::State& s) { records(s, false); }
void BM_Records_Object(benchmark::State& s) { records(s, true); }
void BM_RapidJson_Array(benchmark::State& s) { rapid<rapidjson::kParseDefaultFlags>(s, false); }
void BM_RapidJson_Object(benchmark::State& s) { rapid<rapidjson::kParseDefaultFlags>(s, true); }
void BM_RapidJsonFullPrecision_Array(benchmark::State& s) { rapid<rapidjson::kParseFullPrecisionFlag>(s, false); }
void BM_RapidJsonFullPrecision_Object(benchmark::State& s) { rapid<rapidjson::kParseFullPrecisionFlag>(s, true); }

// The points are built before timing. Equity starts at 10000 and adds (close − open) × 3.7 per
// candle, so open 100 and close 100.2 make 10000.74.
void BM_WriteEquity(benchmark::State& state) {
  std::vector<std::pair<std::int64_t, double>> points;
  double equity = 10000.0;
  for (const Candle& c : make_candles()) {
    equity += (c.close - c.open) * 3.7;
    points.emplace_back(c.time, equity);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    json::ArrayWriter list(out);
    for (const auto& [time, value] : points) {
      json::ObjectWriter o(list.next());
      json::write_i64(o.key("time"), time);
      json::write_number(o.key("equity"), value);
      o.close();
    }
    list.close();
    // Every iteration writes the same text, so the last iteration's size stands for all of them in
    // the bytes count.
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Registration order sets the report order: the array forms first, then the object forms, then the
// writer.
BENCHMARK(BM_Ours_Array)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records_Array)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_Array)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonFullPrecision_Array)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_Object)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Records_Object)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJson_Object)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonFullPrecision_Object)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEquity)->Unit(benchmark::kMillisecond);

}  // namespace
