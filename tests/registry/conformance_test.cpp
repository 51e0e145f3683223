// Every built catalogue row, by name through build_indicator, from its
// sample parameters (the first two checks also at short periods and at the
// row's edge lists): the first value when the row says, a bad input of the
// row's kind leaving no trace, close-fed types blind to the rest of the
// candle, and the outputs the row names. One test per row and check, named
// by the row: --gtest_filter='*/Rsi' runs one type.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "indicators/candle/candle_fixture.hpp"
#include "registry/edge_parameters.hpp"

namespace velmor::registry {
namespace conformance_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint64_t kPeriod = 5;
constexpr std::uint64_t kPeriods[] = {5, 14};
constexpr std::uint64_t kShortPeriods[] = {1, 2, 3};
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

// How a bar is spoiled: its candle replaced, its reference replaced, its
// feed records dropped, or only the fields a close-fed type must not read.
struct Spoil {
  std::optional<core::Candle> candle;
  std::optional<std::optional<double>> reference;
  bool drop_feeds = false;
  bool scramble_others = false;
};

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
Step step(core::IndicatorAdapter& a, const Bar& src, const Spoil& spoil = {}) {
  core::Candle c = spoil.candle.value_or(src.candle);
  if (spoil.scramble_others) {
    c.open = -c.open;
    c.high = kNaN;
    c.low = 1e300;
    c.volume = -3.0;
  }
  const std::optional<double> ref = spoil.reference.value_or(std::optional<double>(src.reference));
  const bool feeds = !spoil.drop_feeds;
  std::optional<core::DerivativesTick> tick;
  if (feeds) tick = src.tick;
  core::BarContext ctx{ref, tick, c,
                       feeds ? std::span<const core::TradePrint>(src.trades) : std::span<const core::TradePrint>(),
                       feeds ? &src.book : nullptr, feeds ? &src.section : nullptr};
  Step s;
  s.value = a.update(ctx);
  auto o = a.outputs();
  s.outputs.assign(o.begin(), o.end());
  return s;
}

// One parameter list a row is checked with. The samples and the edge lists
// must build; the short periods are skipped where the row refuses them.
struct Case {
  std::string label;
  std::vector<double> params;
  bool may_refuse = false;
};

std::unique_ptr<core::IndicatorAdapter> build(const CatalogueEntry& e, const Case& c) {
  auto a = build_indicator(e.name, c.params);
  if (!a) {
    if (!c.may_refuse) ADD_FAILURE() << e.name << ": " << a.error().display();
    return nullptr;
  }
  return std::move(*a);
}

std::unique_ptr<core::IndicatorAdapter> build(const CatalogueEntry& e, std::uint64_t period = kPeriod) {
  return build(e, Case{"", sample_params(e, period)});
}

// The samples at each period, then the short periods and the row's edge
// lists, each parameter list once.
std::vector<Case> cases(const CatalogueEntry& e) {
  std::vector<Case> out;
  auto add = [&out](Case c) {
    for (const auto& o : out)
      if (o.params == c.params) return;
    out.push_back(std::move(c));
  };
  for (std::uint64_t period : kPeriods) add({"period " + std::to_string(period), sample_params(e, period)});
  for (std::uint64_t period : kShortPeriods)
    add({"period " + std::to_string(period), sample_params(e, period), true});
  for (const auto& edge : edge_parameters())
    if (edge.name == e.name) {
      std::ostringstream label;
      label << "edge";
      for (double p : edge.params) label << ' ' << p;
      add({label.str(), edge.params});
    }
  return out;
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

// The close-fed and the pair types: they read only their closes.
std::vector<const CatalogueEntry*> close_fed_rows() {
  std::vector<const CatalogueEntry*> rows;
  for (const auto* e : built_rows())
    if (e->input() == InputKind::Close || e->input() == InputKind::Pair) rows.push_back(e);
  return rows;
}

// The bad bars of a row's input kind, derived from a clean one.
std::vector<Spoil> bad_bars(InputKind k, const Bar& b) {
  std::vector<Spoil> out;
  auto broken_candles = [&] {
    for (const auto& c : indicators::testing::broken_variants(b.candle)) out.push_back({c, {}, false, false});
  };
  auto non_finite_closes = [&] {
    for (const auto& c : indicators::testing::non_finite_closes(b.candle)) {
      core::Candle bad = c;
      bad.open = kNaN;
      bad.volume = -1.0;
      out.push_back({bad, {}, false, false});
    }
  };
  switch (k) {
    case InputKind::Close: non_finite_closes(); break;
    case InputKind::Candle: broken_candles(); break;
    case InputKind::Pair:
      // The pair guards look at the two closes only.
      non_finite_closes();
      out.push_back({{}, std::optional<double>(), false, false});
      out.push_back({{}, std::optional<double>(kNaN), false, false});
      out.push_back({{}, std::optional<double>(std::numeric_limits<double>::infinity()), false, false});
      break;
    default: out.push_back({{}, {}, true, false}); break;
  }
  return out;
}

bool same_outputs(const std::vector<core::Output>& a, const std::vector<core::Output>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first || !same(a[i].second, b[i].second)) return false;
  return true;
}

// The build checks the counts too; sanitized builds cannot, so they run
// here as well.
TEST(Conformance, RowsAgreeWithTheirBuilders) {
  for (const auto& e : catalogue()) {
    EXPECT_EQ(e.build == nullptr, e.route == Route::Alias) << e.name;
    if (e.build == nullptr) continue;
    const std::size_t n = e.signature().size();
    EXPECT_EQ(sample_params(e, kPeriod).size(), n) << e.name;
    for (std::size_t i = 0; i < MAX_SIGNATURE_LENGTH; ++i) EXPECT_EQ(e.params[i].empty(), i >= n) << e.name << " #" << i;
  }
}

class Row : public ::testing::TestWithParam<const CatalogueEntry*> {};
class CloseFedRow : public Row {};

std::string row_name(const ::testing::TestParamInfo<const CatalogueEntry*>& info) {
  return std::string(info.param->name);
}

TEST_P(Row, FirstValueWhenTheRowSays) {
  const CatalogueEntry& e = *GetParam();
  if (e.first == FirstValue::DataDependent) return;
  for (const Case& c : cases(e)) {
    auto a = build(e, c);
    if (!a) continue;
    const std::uint64_t w = a->warm_up();
    ASSERT_LT(w, kBars) << c.label;
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < kBars && !first; ++i)
      if (step(*a, bars()[i]).value) first = i + 1;
    switch (e.first) {
      case FirstValue::AtWarmUp: EXPECT_EQ(first, std::optional<std::size_t>(w)) << c.label; break;
      case FirstValue::BarAfterWarmUp: EXPECT_EQ(first, std::optional<std::size_t>(w + 1)) << c.label; break;
      case FirstValue::NotBeforeWarmUp: EXPECT_GE(first.value_or(kBars), w) << c.label; break;
      case FirstValue::DataDependent: break;
    }
  }
}

// Bad bars spliced in after every fifth clean one yield nothing, leave the
// held outputs as they were, and every later value and output list is bit
// for bit that of the clean run.
TEST_P(Row, BadInputLeavesNoTrace) {
  const CatalogueEntry& e = *GetParam();
  for (const Case& c : cases(e)) {
    auto clean = build(e, c);
    auto dirty = build(e, c);
    if (!clean || !dirty) continue;
    std::size_t values = 0;
    std::vector<core::Output> held;
    for (std::size_t i = 0; i < kBars; ++i) {
      const Step want = step(*clean, bars()[i]);
      const Step got = step(*dirty, bars()[i]);
      if (!same(got.value, want.value) || !same_outputs(got.outputs, want.outputs)) {
        ADD_FAILURE() << c.label << ": a bad bar changed clean bar " << i;
        break;
      }
      if (want.value) ++values;
      held = got.outputs;
      if (i % 5 != 2) continue;
      const auto bad = bad_bars(e.input(), bars()[i]);
      const Step s = step(*dirty, bars()[i], bad[(i / 5) % bad.size()]);
      EXPECT_FALSE(s.value) << "bad bar after " << i;
      EXPECT_TRUE(same_outputs(s.outputs, held)) << "held list after " << i;
    }
    // ZigZag answers only on the bars that confirm a swing.
    if (e.name != "ZigZag") EXPECT_GT(values, kBars / 2) << c.label << ": too few values to show anything";
    else EXPECT_GT(values, 5u);
  }
}

// A candle that fails its other rules changes nothing for them.
TEST_P(CloseFedRow, ReadsOnlyTheClose) {
  const CatalogueEntry& e = *GetParam();
  auto a = build(e);
  auto b = build(e);
  ASSERT_TRUE(a && b);
  for (std::size_t i = 0; i < kBars; ++i) {
    const auto va = step(*a, bars()[i]).value;
    const auto vb = step(*b, bars()[i], {{}, {}, false, true}).value;
    if (!same(va, vb)) {
      ADD_FAILURE() << "reads more than its closes at bar " << i;
      break;
    }
  }
}

// The first output is the value, and the outputs are the row's, in its order.
TEST_P(Row, OutputsAsTheRowNames) {
  const CatalogueEntry& e = *GetParam();
  auto a = build(e);
  ASSERT_TRUE(a);
  const std::vector<std::string_view> want(e.outputs().begin(), e.outputs().end());
  bool answered = false;
  for (const auto& b : bars()) {
    const Step s = step(*a, b);
    if (!s.value) continue;
    answered = true;
    std::vector<std::string_view> names;
    for (const auto& o : s.outputs) names.push_back(o.first);
    ASSERT_EQ(names, want);
    if (!want.empty()) {
      EXPECT_TRUE(same(s.outputs[0].second, s.value)) << "the first output is the value";
    }
  }
  EXPECT_TRUE(answered);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Row, ::testing::ValuesIn(built_rows()), row_name);
INSTANTIATE_TEST_SUITE_P(Catalogue, CloseFedRow, ::testing::ValuesIn(close_fed_rows()), row_name);

// Not a check: lists the built rows that no worked-example table in the
// indicator tests names, so a missing example shows in the log.
TEST(Conformance, RowsWithoutWorkedExamples) {
  std::string text;
  for (const auto& f : std::filesystem::recursive_directory_iterator(VELMOR_TESTS_DIR "/indicators")) {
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
