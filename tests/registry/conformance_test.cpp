// Every built catalogue row, by name through build_indicator, from its
// sample parameters: the first value at the declared warm-up, a bad input
// of the row's kind leaving no trace, close-fed types blind to the rest of
// the candle, and outputs exactly when the row says several.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"
#include "registry/samples.hpp"

namespace velmor::registry {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kPeriod = 5;
constexpr std::size_t kBars = 400;

// One bar with every feed present and valid.
struct Bar {
  core::Candle candle;
  double reference;
  core::DerivativesTick tick;
  core::OrderBook book;
  std::vector<core::TradePrint> trades;
  core::CrossSection section;
};

// Which part of a bar is spoiled.
enum class Spoil { None, Close, Candle, Reference, Feed, OtherFields };

std::vector<Bar> series() {
  std::vector<Bar> bars;
  std::uint64_t s = 0x2545F4914F6CDD1DULL;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s % 2001) / 1000.0 - 1.0;  // [-1, 1]
  };
  double price = 100.0;
  double ref = 50.0;
  for (std::size_t i = 0; i < kBars; ++i) {
    const double open = price;
    price += next() * 2.0;
    ref += next();
    const double close = price;
    const double high = std::max(open, close) + 0.25 + std::fabs(next());
    const double low = std::min(open, close) - 0.25 - std::fabs(next());
    Bar b;
    b.candle = {static_cast<std::int64_t>(i) * 3'600'000, open, high, low, close, 1000.0 + 500.0 * next()};
    b.reference = ref;
    b.tick = {0.0001 * next(), close, close + 0.1 * next(), close + 0.2, 1e6 + 1e4 * next(), 500.0 + 100 * next(),
              500.0 + 100 * next(), 300.0 + 50 * next(), 300.0 + 50 * next(), 10.0 + next(), 10.0 + next(),
              b.candle.time};
    b.book.bids = {{close - 0.05, 10.0 + next()}, {close - 0.10, 20.0 + next()}, {close - 0.15, 30.0}};
    b.book.asks = {{close + 0.05, 11.0 + next()}, {close + 0.10, 21.0 + next()}, {close + 0.15, 31.0}};
    b.trades = {{close - 0.02, 1.0 + std::fabs(next()), core::Side::Buy, b.candle.time},
                {close + 0.03, 2.0 + std::fabs(next()), core::Side::Sell, b.candle.time + 1},
                {close, 1.5, next() > 0 ? core::Side::Buy : core::Side::Sell, b.candle.time + 2}};
    for (int m = 0; m < 6; ++m)
      b.section.members.push_back({next() * 3.0, 1000.0 + 100 * next(), next() > 0.6, next() < -0.6, false, false});
    b.section.timestamp = b.candle.time;
    bars.push_back(std::move(b));
  }
  return bars;
}

const std::vector<Bar>& bars() {
  static const std::vector<Bar> b = series();
  return b;
}

struct Step {
  std::optional<double> value;
  std::vector<core::Output> outputs;
};

// Feeds one bar, spoiled as asked.
Step step(core::IndicatorAdapter& a, const Bar& src, Spoil spoil) {
  core::Candle c = src.candle;
  std::optional<double> ref = src.reference;
  bool feeds = true;
  switch (spoil) {
    case Spoil::None: break;
    case Spoil::Close: c = {c.time, kNaN, -1.0, 1e300, kNaN, -5.0}; break;
    case Spoil::Candle: std::swap(c.high, c.low); break;
    case Spoil::Reference: ref = kNaN; break;
    case Spoil::Feed: feeds = false; break;
    case Spoil::OtherFields:
      c.open = -c.open;
      c.high = kNaN;
      c.low = 1e300;
      c.volume = -3.0;
      break;
  }
  std::optional<core::DerivativesTick> tick;
  if (feeds) tick = src.tick;
  core::BarContext ctx{ref, tick, c, feeds ? std::span<const core::TradePrint>(src.trades)
                                           : std::span<const core::TradePrint>(),
                       feeds ? &src.book : nullptr, feeds ? &src.section : nullptr};
  Step s;
  s.value = a.update(ctx);
  if (s.value) {
    auto o = a.outputs();
    s.outputs.assign(o.begin(), o.end());
  }
  return s;
}

std::unique_ptr<core::IndicatorAdapter> build(const CatalogueEntry& e) {
  auto params = sample_params(e.name, kPeriod);
  if (!params) return nullptr;
  auto a = build_indicator(e.name, *params);
  if (!a) {
    ADD_FAILURE() << e.name << ": " << a.error().display();
    return nullptr;
  }
  return std::move(*a);
}

bool same(const std::optional<double>& a, const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b);
}

std::vector<const CatalogueEntry*> built_rows() {
  std::vector<const CatalogueEntry*> rows;
  for (const auto& e : catalogue())
    if (e.build != nullptr && e.route != Route::Alias) rows.push_back(&e);
  return rows;
}

// The spoilt bar of a row's input kind, and whether one exists.
Spoil bad_input(InputKind k) {
  switch (k) {
    case InputKind::Close: return Spoil::Close;
    case InputKind::Candle: return Spoil::Candle;
    case InputKind::Pair: return Spoil::Reference;
    default: return Spoil::Feed;
  }
}

TEST(Conformance, EveryBuiltRowHasSampleParameters) {
  for (const auto* e : built_rows()) EXPECT_TRUE(sample_params(e->name, kPeriod).has_value()) << e->name;
  for (const auto& s : samples()) {
    const auto* e = find_entry(s.name);
    ASSERT_NE(e, nullptr) << s.name;
    EXPECT_NE(e->build, nullptr) << s.name << " has samples but no builder";
    EXPECT_EQ(sample_params(s.name, kPeriod)->size(), e->signature.size()) << s.name;
  }
}

// Types whose first value depends on the data rather than on the warm-up.
bool first_value_data_dependent(std::string_view name) {
  // Answers from the first candle of the second local day; declares n.
  return name == "AverageDailyRange";
}

TEST(Conformance, FirstValueArrivesAtTheWarmUp) {
  for (const auto* e : built_rows()) {
    if (first_value_data_dependent(e->name)) continue;
    auto a = build(*e);
    if (!a) continue;
    const std::uint64_t w = a->warm_up();
    ASSERT_LT(w, kBars) << e->name;
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < kBars && !first; ++i)
      if (step(*a, bars()[i], Spoil::None).value) first = i + 1;
    EXPECT_EQ(first, std::optional<std::size_t>(w)) << e->name;
  }
}

TEST(Conformance, BadInputLeavesNoTrace) {
  for (const auto* e : built_rows()) {
    auto clean = build(*e);
    if (!clean) continue;
    const std::uint64_t w = clean->warm_up();
    std::vector<std::optional<double>> expected;
    for (const auto& b : bars()) expected.push_back(step(*clean, b, Spoil::None).value);
    const std::vector<Spoil> spoils = e->input == InputKind::Pair
                                          ? std::vector<Spoil>{Spoil::Reference, Spoil::Candle}
                                          : std::vector<Spoil>{bad_input(e->input)};
    for (Spoil spoil : spoils) {
      for (std::size_t at : {std::size_t{0}, std::size_t(w > 0 ? w - 1 : 0), std::size_t(w + 3)}) {
        auto a = build(*e);
        for (std::size_t i = 0; i < kBars; ++i) {
          if (i == at) {
            EXPECT_FALSE(step(*a, bars()[i], spoil).value) << e->name << " bad bar " << at;
          }
          const auto v = step(*a, bars()[i], Spoil::None).value;
          if (!same(v, expected[i])) {
            ADD_FAILURE() << e->name << ": bad bar before " << at << " changed bar " << i;
            break;
          }
        }
      }
    }
  }
}

TEST(Conformance, CloseFedTypesReadOnlyTheClose) {
  for (const auto* e : built_rows()) {
    if (e->input != InputKind::Close) continue;
    auto a = build(*e);
    auto b = build(*e);
    if (!a || !b) continue;
    for (std::size_t i = 0; i < kBars; ++i) {
      const auto va = step(*a, bars()[i], Spoil::None).value;
      const auto vb = step(*b, bars()[i], Spoil::OtherFields).value;
      if (!same(va, vb)) {
        ADD_FAILURE() << e->name << " reads more than the close at bar " << i;
        break;
      }
    }
  }
}

TEST(Conformance, OutputsExactlyForMultiOutputRows) {
  for (const auto* e : built_rows()) {
    auto a = build(*e);
    if (!a) continue;
    std::optional<std::vector<std::string_view>> names;
    for (const auto& b : bars()) {
      const Step s = step(*a, b, Spoil::None);
      if (!s.value) continue;
      if (!e->multi_output) {
        EXPECT_TRUE(s.outputs.empty()) << e->name;
        break;
      }
      ASSERT_EQ(s.outputs.size(), e->build->outputs) << e->name;
      EXPECT_TRUE(same(s.outputs[0].second, s.value)) << e->name << ": the first output is the value";
      std::vector<std::string_view> n;
      for (const auto& o : s.outputs) n.push_back(o.first);
      if (!names) names = n;
      EXPECT_EQ(*names, n) << e->name << ": outputs in a fixed order";
    }
    if (e->multi_output) {
      EXPECT_TRUE(names.has_value()) << e->name;
    }
  }
}

// Not a check: lists the built rows that no worked-example table in the
// indicator tests names, so a missing example shows in the log.
TEST(Conformance, RowsWithoutWorkedExamples) {
  std::string text;
  for (const auto& f : std::filesystem::directory_iterator(VELMOR_TESTS_DIR "/indicators")) {
    if (f.path().extension() != ".cpp") continue;
    std::ifstream in(f.path());
    std::ostringstream ss;
    ss << in.rdbuf();
    text += ss.str();
  }
  std::vector<std::string_view> missing;
  for (const auto* e : built_rows())
    if (text.find(std::string(1, '"').append(e->name).append(1, '"')) == std::string::npos) missing.push_back(e->name);
  if (!missing.empty()) {
    std::cout << "built types without a worked-example test:";
    for (auto n : missing) std::cout << ' ' << n;
    std::cout << '\n';
  }
}

}  // namespace
}  // namespace velmor::registry
