// Strategies whose rules read indicators trade exactly where the values say:
// each row runs a request through run_request and follows the same rules by
// hand on the registry's own adapters, from the largest warm-up on, fills at
// the signal bar's close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backtest/request.hpp"
#include "core/indicator.hpp"
#include "registry/registry.hpp"
#include "strategy_fixture.hpp"

namespace velmor::backtest {
namespace strategy_rules_test {

using testing::candles_json;
using testing::follow;
using testing::output;
using testing::ranged_bars;
using testing::swinging;
using testing::text_of;
using testing::trades_in;

// Swinging closes with ranges of their own, each bar opening at the last
// close, hourly.
std::vector<core::Candle> hourly(std::size_t len) {
  // Each bar opens at the previous close, so bar 0 opens at 100 and every later bar's open equals
  // the close of the bar before it.
  std::vector<core::Candle> cs;
  double prev = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // For i = 1 the close is round((100 + 9 sin 0.3 + 0.15) * 100) / 100 = 102.81, which makes the
    // high 102.81 + 0.5 + 0.25 = 103.56 and the low 100 - 0.75 = 99.25.
    const double c = std::round((100.0 + 9.0 * std::sin(x * 0.3) + 0.15 * x) * 100.0) / 100.0;
    const double h = std::max(prev, c) + 0.5 + 0.25 * static_cast<double>(i % 3);
    const double l = std::min(prev, c) - 0.75;
    // Times step by 3,600,000 per bar, and volume climbs by 10 per bar from 1000, so no two bars
    // carry the same volume.
    cs.push_back({static_cast<std::int64_t>(i) * 3'600'000, prev, h, l, c, 1000.0 + 10.0 * x});
    prev = c;
  }
  return cs;
}

// Swinging candles with real ranges and varying volume, on a 1/64 grid.
std::vector<core::Candle> ranging(std::size_t len) {
  std::vector<core::Candle> cs;
  double prev = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    // Rounding to 64ths keeps every close exactly representable as a double. For i = 1 the raw
    // 102.7597 times 64 is 6576.62, which rounds to 6577, giving a close of 102.765625.
    const double c = std::round((100.0 + 9.0 * std::sin(x * 0.3) + 0.1 * x) * 64.0) / 64.0;
    const double o = prev;
    const double h = std::max(o, c) + 0.5 + 0.25 * static_cast<double>(i % 3);
    // The low pad alternates 0.5 and 0.75 while the high pad cycles through 0.5, 0.75 and 1.0, so
    // the two shadows differ from bar to bar.
    const double l = std::min(o, c) - 0.5 - 0.25 * static_cast<double>(i % 2);
    // Volume cycles through 1000, 1050, ..., 1300 with i % 7, so the Mfi row sees volume that
    // changes.
    cs.push_back({static_cast<std::int64_t>(i) * 60, o, h, l, c, 1000.0 + 50.0 * static_cast<double>(i % 7)});
    prev = c;
  }
  return cs;
}

// Closes that fall and recover in waves, each bar flat at its close.
std::vector<core::Candle> waves(std::size_t len) {
  std::vector<core::Candle> cs;
  for (std::size_t i = 0; i < len; ++i) {
    const double x = static_cast<double>(i);
    const double c = std::round((100.0 + 6.0 * std::sin(x * 0.5) + 3.0 * std::sin(x * 1.3)) * 100.0) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, c, c, c, c, 1000.0});
  }
  return cs;
}

// Candles in cents whose opens sit near the previous close and whose bodies
// change colour and size often, so engulfing pairs and hammers come up.
std::vector<core::Candle> choppy(std::size_t len) {
  std::vector<core::Candle> cs;
  // A fixed seed makes the series identical on every run, so the trades this row expects never
  // shift between runs.
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  // next(n) advances the state by three shift-and-xor steps and returns the state modulo n. The
  // result is a whole number from 0 to n - 1, as a double.
  auto next = [&s](int n) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s % static_cast<std::uint64_t>(n));
  };
  double close = 100.0;
  for (std::size_t i = 0; i < len; ++i) {
    // The open lands within 0.30 of the last close either way, because next(61) - 30 spans -30 to
    // 30 cents.
    const double open = close + (next(61) - 30.0) / 100.0;
    // The body spans up to 2.00 either way, which makes colour and size change often. This close
    // also feeds the next bar's open.
    close = open + (next(401) - 200.0) / 100.0;
    const double high = std::max(open, close) + next(80) / 100.0;
    // The lower shadow reaches up to 2.99 below the body while the upper one stops at 0.79, so
    // long lower shadows, the hammer shape, are common.
    const double low = std::min(open, close) - next(300) / 100.0;
    cs.push_back({static_cast<std::int64_t>(i) * 60, open, high, low, close, 1000.0});
  }
  return cs;
}

// Hourly bars over six days with varied volume.
std::vector<core::Candle> six_days() {
  // ranged_bars spaces times 60 apart. The loop below replaces every time with a large base plus
  // 3,600,000 per bar, so the bars fall an hour apart in milliseconds.
  auto cs = ranged_bars(150, {6.0, 0.35, 0.05, 0.5, 0.5, true});
  for (std::size_t i = 0; i < cs.size(); ++i) cs[i].time = 1'700'000'000'000 + static_cast<std::int64_t>(i) * 3'600'000;
  return cs;
}

// key is the name both the request JSON and the rule references use. type and params go to the
// request and also to registry::build_indicator, so the engine and the hand-run adapters start
// from the same declaration.
struct Indicator {
  std::string key;
  std::string type;
  std::vector<double> params;
};

// One bar as the hand-written rules read it: v("key") is the indicator's
// value, v("key.name") a named output, NaN when missing (so a comparison
// with it fails, as the engine's does).
class Bar {
 public:
  // Bar stores references only, so it must not outlive the candle, indicator list, adapters or
  // values it was given. The test builds one per bar inside the follow callback.
  Bar(const core::Candle& c, const std::vector<Indicator>& ind,
      const std::vector<std::unique_ptr<core::IndicatorAdapter>>& adapters,
      const std::vector<std::optional<double>>& values)
      : c_(c), ind_(ind), adapters_(adapters), values_(values) {}

  // The reference is split at its first dot. "kc.upper" looks up key "kc" and asks its adapter for
  // output "upper", while a bare "kc" returns the value from that adapter's latest update.
  std::optional<double> find(std::string_view ref) const {
    const std::size_t dot = ref.find('.');
    const std::string_view key = ref.substr(0, dot);
    for (std::size_t k = 0; k < ind_.size(); ++k) {
      if (ind_[k].key != key) continue;
      if (dot == std::string_view::npos) return values_[k];
      return output(*adapters_[k], ref.substr(dot + 1));
    }
    // A key missing from the row's list is a mistake in the table, not an absent value, so it
    // fails the test instead of quietly reading as missing.
    ADD_FAILURE() << "no indicator " << ref;
    return std::nullopt;
  }
  double operator()(std::string_view ref) const { return find(ref).value_or(std::nan("")); }
  double close() const { return c_.close; }

 private:
  const core::Candle& c_;
  const std::vector<Indicator>& ind_;
  const std::vector<std::unique_ptr<core::IndicatorAdapter>>& adapters_;
  const std::vector<std::optional<double>>& values_;
};

using Predicate = bool (*)(const Bar&);

// One table row. The request's entry and exit JSON must mean the same as the enter and leave
// predicates, since the test compares the engine's trades with the trades those predicates
// produce.
struct Case {
  std::string name;
  std::vector<core::Candle> candles;
  std::vector<Indicator> indicators;
  std::string entry;  // the rules as the request writes them
  std::string exit;
  Predicate enter;  // and as they read by hand
  Predicate leave;
  // The test asserts this equals the largest warm_up() among the built adapters, so a changed
  // warm-up fails the row before any trade is compared.
  std::uint64_t warm;                // the largest warm-up
  // An empty list, as in two rows, skips the per-bar presence check.
  std::vector<std::string> present;  // values every bar from the warm-up on holds
  // This guards against a series so quiet that both sides agree on very few trades and the
  // comparison proves little.
  std::size_t min_trades;
  // Bars the series must show at least once from the warm-up on, so that
  // every branch of the rules is tried.
  std::vector<std::pair<std::string, Predicate>> seen = {};
};

// Each row pairs a candle series with indicators and rules. Its warm value must equal the largest
// adapter warm-up, for example 33 for the cycle filters and 31 for the RSI variants.
std::vector<Case> cases() {
  return {
      {"StochasticAroonAndPivot",
       ranged_bars(120, {7.0, 0.4, 0.1, 0.5, 0.75}),
       {{"stoch", "Stochastic", {5, 3}}, {"aroon", "Aroon", {6}}, {"piv", "ClassicPivots", {}}},
       R"({"all":[{"lt":["stoch.k","stoch.d"]},{"gt":["aroon.down","aroon.up"]}]})",
       R"({"gt":[{"price":"close"},"piv.pp"]})",
       [](const Bar& v) { return v("stoch.k") < v("stoch.d") && v("aroon.down") > v("aroon.up"); },
       [](const Bar& v) { return v.close() > v("piv.pp"); },
       7,
       {"stoch.k", "stoch.d", "aroon.up", "aroon.down", "piv.pp"},
       2},
      {"StopChannelAndChoppiness",
       hourly(120),
       {{"sar", "Psar", {0.02, 0.02, 0.2}}, {"kc", "Keltner", {5, 4, 1.5}}, {"chop", "ChoppinessIndex", {6}}},
       R"({"all":[{"gt":[{"price":"close"},"sar"]},{"gt":[{"price":"close"},"kc.middle"]},{"lt":["chop",61.8]}]})",
       R"({"any":[{"lt":[{"price":"close"},"sar"]},{"gt":[{"price":"close"},"kc.upper"]}]})",
       [](const Bar& v) { return v.close() > v("sar") && v.close() > v("kc.middle") && v("chop") < 61.8; },
       [](const Bar& v) { return v.close() < v("sar") || v.close() > v("kc.upper"); },
       6,
       {"sar", "chop", "kc.middle", "kc.upper"},
       2},
      {"SuperTrendCciMfiAndAwesome",
       ranging(160),
       {{"st", "SuperTrend", {5, 1.5}}, {"cci", "Cci", {8}}, {"mfi", "Mfi", {6}}, {"ao", "AwesomeOscillator", {3, 9}}},
       R"({"all":[{"gt":["st.direction",0]},{"gt":["cci",0]}]})",
       R"({"any":[{"gt":["mfi",70]},{"lt":["ao",0]}]})",
       [](const Bar& v) { return v("st.direction") > 0.0 && v("cci") > 0.0; },
       [](const Bar& v) { return v("mfi") > 70.0 || v("ao") < 0.0; },
       9,
       {"st.direction", "cci", "mfi", "ao"},
       3},
      {"CandlePatterns",
       choppy(300),
       {{"eng", "Engulfing", {}}, {"ham", "Hammer", {}}, {"rise", "RisingThreeMethods", {}}},
       R"({"any":[{"gt":["eng",0]},{"gt":["ham",0]},{"gt":["rise",0]}]})",
       R"({"lt":["eng",0]})",
       [](const Bar& v) { return v("eng") > 0.0 || v("ham") > 0.0 || v("rise") > 0.0; },
       [](const Bar& v) { return v("eng") < 0.0; },
       5,
       {"eng", "ham", "rise"},
       3,
       {{"a bullish engulfing", [](const Bar& v) { return v("eng") > 0.0; }},
        {"a hammer", [](const Bar& v) { return v("ham") > 0.0; }}}},
      {"CloseStatistics",
       swinging(120),
       {{"z", "ZScore", {8}}, {"vol", "HistoricalVolatility", {5, 252}}, {"hma", "Hma", {6}}, {"rsq", "RSquared", {6}}},
       R"({"all":[{"lt":["z",-0.8]},{"gt":["vol",10]}]})",
       R"({"any":[{"gt":[{"price":"close"},"hma"]},{"gt":["rsq",0.97]}]})",
       [](const Bar& v) { return v("z") < -0.8 && v("vol") > 10.0; },
       [](const Bar& v) { return v.close() > v("hma") || v("rsq") > 0.97; },
       8,
       {},
       3},
      {"CycleFilters",
       swinging(160),
       {{"lrsi", "LaguerreRsi", {0.5}}, {"ss", "SuperSmoother", {6}}, {"fama", "Fama", {0.5, 0.05}}},
       R"({"all":[{"gt":["lrsi",60]},{"gt":["ss","fama"]}]})",
       R"({"lt":["ss","fama"]})",
       [](const Bar& v) { return v("lrsi") > 60.0 && v("ss") > v("fama"); },
       [](const Bar& v) { return v("ss") < v("fama"); },
       33,
       {"lrsi", "ss", "fama"},
       2},
      {"DemarkSetupsAndDoubleBottoms",
       swinging(300),
       {{"seq", "TdSequential", {4, 9, 2, 13}}, {"dem", "TdDeMarker", {8}}, {"dtb", "DoubleTopBottom", {}}},
       R"({"any":[{"ge":["seq.setup",4]},{"gt":["dtb",0]}]})",
       R"({"any":[{"gt":["dem",0.7]},{"lt":["dtb",0]},{"lt":["seq.countdown",0]}]})",
       [](const Bar& v) { return v("seq.setup") >= 4.0 || v("dtb") > 0.0; },
       [](const Bar& v) { return v("dem") > 0.7 || v("dtb") < 0.0 || v("seq.countdown") < 0.0; },
       9,
       {"seq", "dem", "seq.setup", "seq.countdown"},
       3,
       {{"a top or a bottom", [](const Bar& v) { return v("dtb") != 0.0 && !std::isnan(v("dtb")); }},
        {"a setup of 4", [](const Bar& v) { return v("seq.setup") >= 4.0; }}}},
      {"VortexWaveTrendAndHeikinAshi",
       ranged_bars(140, {6.0, 0.35, 0.1, 0.25, 0.5}),
       {{"vx", "Vortex", {5}}, {"wt", "WaveTrend", {3, 4, 2}}, {"ha", "HeikinAshi", {}}},
       R"({"all":[{"gt":["vx.plus","vx.minus"]},{"gt":["wt.wt1","wt.wt2"]}]})",
       R"({"lt":["ha.close","ha.open"]})",
       [](const Bar& v) { return v("vx.plus") > v("vx.minus") && v("wt.wt1") > v("wt.wt2"); },
       [](const Bar& v) { return v("ha.close") < v("ha.open"); },
       9,
       {"vx.plus", "vx.minus", "wt.wt1", "wt.wt2", "ha.open", "ha.close"},
       2},
      {"NakedLevelsWavesAndPropulsion",
       ranged_bars(240, {6.0, 0.3, 0.03, 0.25, 0.5, true}),
       {{"npoc", "NakedPoc", {4, 10}}, {"wave", "TdDWave", {2}}, {"prop", "TdPropulsion", {}}},
       R"({"all":[{"gt":[{"price":"close"},"npoc"]},)"
       R"({"any":[{"eq":["wave",1]},{"eq":["wave",3]},{"eq":["wave",5]},{"eq":["wave",7]}]}]})",
       R"({"any":[{"lt":["prop",0]},{"lt":[{"price":"close"},"npoc"]}]})",
       [](const Bar& v) {
         // The wave is read once. A missing wave is NaN and fails all four equalities, so that bar
         // never enters.
         const double w = v("wave");
         return v.close() > v("npoc") && (w == 1.0 || w == 3.0 || w == 5.0 || w == 7.0);
       },
       [](const Bar& v) { return v("prop") < 0.0 || v.close() < v("npoc"); },
       5,
       {"npoc", "prop"},
       3,
       {{"a bearish propulsion", [](const Bar& v) { return v("prop") < 0.0; }}}},
      {"TrueRangeAvgPriceAndObv",
       ranged_bars(160, {6.0, 0.22, 0.04, 0.5, 0.5, true}),
       {{"tr", "TrueRange", {}}, {"ap", "AvgPrice", {}}, {"obv", "Obv", {}}},
       R"({"all":[{"gt":[{"price":"close"},"ap"]},{"lt":["tr",2.5]},{"gt":["obv",0]}]})",
       R"({"any":[{"lt":[{"price":"close"},"ap"]},{"gt":["tr",3]}]})",
       [](const Bar& v) { return v.close() > v("ap") && v("tr") < 2.5 && v("obv") > 0.0; },
       [](const Bar& v) { return v.close() < v("ap") || v("tr") > 3.0; },
       1,
       {"tr", "ap", "obv"},
       3},
      {"ValueAreaQuartilesAndSupportResistance",
       ranged_bars(150, {6.0, 0.35, 0.05, 0.25, 0.5, true}),
       {{"va", "ValueArea", {10, 12, 0.7}}, {"qb", "QuartileBands", {8}}, {"sr", "VolumeWeightedSr", {6}}},
       R"({"all":[{"lt":[{"price":"close"},"qb.middle"]},{"gt":[{"price":"close"},"va.val"]}]})",
       R"({"gt":[{"price":"close"},"sr.resistance"]})",
       [](const Bar& v) { return v.close() < v("qb.middle") && v.close() > v("va.val"); },
       [](const Bar& v) { return v.close() > v("sr.resistance"); },
       10,
       {"va.val", "qb.middle", "sr.resistance"},
       2},
      {"KaseDevStopAndTtmTrend",
       ranged_bars(160, {8.0, 0.25, 0.05, 0.5, 0.75}),
       {{"kase", "KaseDevStop", {5, 1.0}}, {"ttm", "TtmTrend", {6}}},
       R"({"all":[{"gt":["kase.direction",0]},{"gt":["ttm",0]}]})",
       R"({"any":[{"lt":["kase.direction",0]},{"lt":["ttm",0]}]})",
       [](const Bar& v) { return v("kase.direction") > 0.0 && v("ttm") > 0.0; },
       [](const Bar& v) { return v("kase.direction") < 0.0 || v("ttm") < 0.0; },
       6,
       {"kase.direction", "ttm"},
       2},
      {"RankDrawdownAndQuantile",
       waves(120),
       {{"rank", "RollingPercentileRank", {8}}, {"mdd", "MaxDrawdown", {6}}, {"q80", "RollingQuantile", {10, 0.8}}},
       R"({"all":[{"lt":["rank",30]},{"gt":["mdd",0.04]}]})",
       R"({"gt":[{"price":"close"},"q80"]})",
       [](const Bar& v) { return v("rank") < 30.0 && v("mdd") > 0.04; },
       [](const Bar& v) { return v.close() > v("q80"); },
       10,
       {"rank", "mdd", "q80"},
       2},
      {"RsiVariants",
       swinging(120),
       {{"rsx", "Rsx", {5}}, {"rmi", "Rmi", {4, 2}}, {"dmi", "DynamicMomentumIndex", {14}}},
       R"({"all":[{"lt":["rsx",40]},{"lt":["rmi",50]}]})",
       R"({"any":[{"gt":["rsx",60]},{"gt":["dmi",70]}]})",
       [](const Bar& v) { return v("rsx") < 40.0 && v("rmi") < 50.0; },
       [](const Bar& v) { return v("rsx") > 60.0 || v("dmi") > 70.0; },
       31,
       {},
       3},
      {"SessionVwapAndOpeningRange",
       six_days(),
       {{"vwap", "SessionVwap", {-300}}, {"orng", "OpeningRange", {4}}},
       R"({"all":[{"gt":[{"price":"close"},"vwap"]},{"gt":["orng.breakout_distance",0]}]})",
       R"({"lt":[{"price":"close"},"vwap"]})",
       [](const Bar& v) { return v.close() > v("vwap") && v("orng.breakout_distance") > 0.0; },
       [](const Bar& v) { return v.close() < v("vwap"); },
       1,
       {"vwap", "orng.breakout_distance"},
       3},
  };
}

// Indicators are written in table order, and each param is to_chars' shortest text, so 1.5 prints
// as "1.5" and 14 as "14". fill_timing close is what lets the engine's fills line up with the
// fills follow computes.
std::string spec_of(const Case& c) {
  std::string s = R"({"symbol":"BTC","timeframe":"1h","indicators":{)";
  for (const auto& ind : c.indicators) {
    // Comparing addresses picks out the first indicator, so a comma goes before every later one.
    if (&ind != &c.indicators.front()) s += ',';
    s += '"' + ind.key + R"(":{"type":")" + ind.type + R"(","params":[)";
    for (std::size_t i = 0; i < ind.params.size(); ++i) {
      if (i) s += ',';
      s += text_of(ind.params[i]);
    }
    s += "]}";
  }
  return s + R"(},"entry":)" + c.entry + R"(,"exit":)" + c.exit +
         R"(,"sizing":{"type":"fixed_qty","qty":1},"execution":{"fill_timing":"close"}})";
}

class StrategyRules : public ::testing::TestWithParam<Case> {};

// The request runs first. The same bars are then replayed through freshly built adapters, and both
// sides must agree on every entry and exit time.
TEST_P(StrategyRules, TradesWhereTheValuesSay) {
  const Case& c = GetParam();
  const auto& cs = c.candles;
  auto out = run_request(R"({"spec":)" + spec_of(c) + R"(,"candles":)" + candles_json(cs) + "}");
  ASSERT_TRUE(out) << out.error().display();

  std::vector<std::unique_ptr<core::IndicatorAdapter>> adapters;
  std::uint64_t warm = 0;
  for (const auto& ind : c.indicators) {
    // Each adapter is built from the row's type and params. A failed build stops the row, because
    // no hand-run values could be computed.
    auto a = registry::build_indicator(ind.type, ind.params);
    ASSERT_TRUE(a) << ind.type;
    warm = std::max(warm, (*a)->warm_up());
    adapters.push_back(std::move(*a));
  }
  ASSERT_EQ(warm, c.warm);
  // values[k] holds adapter k's result from its latest update, which is what Bar returns for a
  // bare key.
  std::vector<std::optional<double>> values(adapters.size());
  std::vector<std::size_t> seen(c.seen.size());
  const auto want = follow(cs, warm, [&](std::size_t i) {
    // Each bar arrives as a context with only the candle set: both optional fields are empty and
    // both pointers are null.
    const core::BarContext ctx{std::nullopt, std::nullopt, cs[i], {}, nullptr, nullptr};
    // Every adapter updates on every bar, warm-up bars included, so its state at bar warm reflects
    // the whole series so far. Skipping these updates would shift every later value.
    for (std::size_t k = 0; k < adapters.size(); ++k) values[k] = adapters[k]->update(ctx);
    // No rule is evaluated before the warm-up, and follow ignores these bars' signals anyway.
    if (i < warm) return std::pair{false, false};
    const Bar v(cs[i], c.indicators, adapters, values);
    for (const auto& ref : c.present) EXPECT_TRUE(v.find(ref)) << ref << " at bar " << i;
    // This adds 1 for each bar where the predicate holds, counting the bool as 0 or 1.
    for (std::size_t k = 0; k < c.seen.size(); ++k) seen[k] += c.seen[k].second(v);
    return std::pair{c.enter(v), c.leave(v)};
  });
  // These checks run after the whole series, so a row fails if its series never shows, say, a
  // hammer after the warm-up.
  for (std::size_t k = 0; k < c.seen.size(); ++k) EXPECT_GT(seen[k], 0U) << "the series shows " << c.seen[k].first;
  ASSERT_GE(want.size(), c.min_trades) << "the series should trade more";
  // follow closes a position still open at the end at the last bar's time, so the engine's result
  // text must list such a trade the same way for the two lists to match.
  EXPECT_EQ(trades_in(*out), want) << *out;
}

// Each row's name becomes its test name, so names must be unique and use only letters, digits and
// underscores, as every row's does.
INSTANTIATE_TEST_SUITE_P(Table, StrategyRules, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& row) { return row.param.name; });

}  // namespace
}  // namespace velmor::backtest
