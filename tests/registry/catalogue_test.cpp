#include "registry/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmor::registry {
namespace {

std::vector<const CatalogueEntry*> types() {
  std::vector<const CatalogueEntry*> out;
  for (const auto& e : catalogue())
    if (e.route != Route::Alias) out.push_back(&e);
  return out;
}

TEST(Catalogue, HoldsUniqueNamesInByteOrder) {
  const auto rows = catalogue();
  ASSERT_EQ(rows.size(), 497U);
  EXPECT_EQ(types().size(), 495U);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].name, rows[i].name);
  for (const auto& e : rows) {
    EXPECT_TRUE(std::all_of(e.name.begin(), e.name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    })) << e.name;
  }
}

TEST(Catalogue, NamesPerLength) {
  const std::map<std::size_t, int> want = {
      {2, 2},   {3, 40},  {4, 24},  {5, 10},  {6, 21},  {7, 21},  {8, 26},  {9, 26},  {10, 28},
      {11, 39}, {12, 39}, {13, 34}, {14, 32}, {15, 38}, {16, 18}, {17, 22}, {18, 18}, {19, 11},
      {20, 12}, {21, 9},  {22, 11}, {23, 6},  {24, 4},  {25, 2},  {26, 4}};
  std::map<std::size_t, int> got;
  for (const auto& e : catalogue()) ++got[e.name.size()];
  EXPECT_EQ(got, want);

  std::set<std::string_view> shortest, longest;
  for (const auto& e : catalogue()) {
    if (e.name.size() == 2) shortest.insert(e.name);
    if (e.name.size() == 26) longest.insert(e.name);
  }
  EXPECT_EQ(shortest, (std::set<std::string_view>{"T3", "Dx"}));
  EXPECT_EQ(longest, (std::set<std::string_view>{"AutocorrelationPeriodogram", "EmpiricalModeDecomposition",
                                                  "PolarizedFractalEfficiency", "AwesomeOscillatorHistogram"}));
}

TEST(Catalogue, Signatures) {
  const std::map<std::string_view, int> want = {
      {"", 166},  {"U", 183},  {"UU", 51}, {"UF", 33},  {"UUU", 15},      {"F", 11},        {"UUF", 6},
      {"I", 6},   {"UFF", 5},  {"UUUU", 5}, {"FF", 4},  {"FFF", 2},       {"UI", 1},        {"UFU", 1},
      {"UFW", 1}, {"UUUF", 1}, {"WWI", 1},  {"FU", 1},  {"FFFFFFFF", 1}, {"UUUUUUUUU", 1}};
  std::map<std::string_view, int> got;
  std::map<char, int> positions;
  for (const auto* e : types()) {
    ++got[e->signature()];
    for (char c : e->signature()) ++positions[c];
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(positions, (std::map<char, int>{{'U', 417}, {'F', 86}, {'I', 8}, {'W', 3}}));

  const std::map<std::string_view, std::string_view> singles = {
      {"AverageDailyRange", "UI"}, {"ChandeKrollStop", "UFU"}, {"Jma", "UFW"},       {"Stc", "UUUF"},
      {"TurnOfMonth", "WWI"},      {"Vpin", "FU"},             {"SarExt", "FFFFFFFF"}, {"Kst", "UUUUUUUUU"}};
  for (const auto& [name, sig] : singles) {
    const auto* e = find_entry(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_EQ(e->signature(), sig) << name;
  }
}

TEST(Catalogue, InputKinds) {
  std::map<InputKind, int> got;
  for (const auto* e : types()) ++got[e->input()];
  const std::map<InputKind, int> want = {
      {InputKind::Close, 165},      {InputKind::Candle, 256}, {InputKind::Pair, 25},     {InputKind::Derivatives, 16},
      {InputKind::CrossSection, 15}, {InputKind::Trades, 8},   {InputKind::OrderBook, 7}, {InputKind::TradesBook, 3}};
  EXPECT_EQ(got, want);
  const std::map<std::string_view, InputKind> samples = {
      {"EstimatedLeverageRatio", InputKind::Pair}, {"OpenInterestMomentum", InputKind::Derivatives},
      {"Mom", InputKind::Close},                   {"TradeImbalance", InputKind::Trades},
      {"Tsv", InputKind::Candle},                  {"EffectiveSpread", InputKind::TradesBook},
      {"QuartileBands", InputKind::Close},         {"Donchian", InputKind::Candle}};
  for (const auto& [name, kind] : samples) EXPECT_EQ(find_entry(name)->input(), kind) << name;
}

TEST(Catalogue, RoutesAndOutputs) {
  std::map<Route, int> routes;
  int multi = 0;
  int factory_no_params = 0;
  int factory_i32 = 0;
  for (const auto* e : types()) {
    ++routes[e->route];
    multi += e->multi_output() ? 1 : 0;
    if (e->route == Route::Factory && e->signature().empty()) ++factory_no_params;
    if (e->route == Route::Factory && e->signature() == "I") ++factory_i32;
    if (e->route == Route::Own) {
      EXPECT_TRUE(e->constructor.empty()) << e->name;
      if (e->signature().empty()) {
        EXPECT_EQ(e->name, "AdOscillator");
      }
    }
    if (e->route == Route::Factory) {
      EXPECT_TRUE(e->constructor.empty()) << e->name;
    }
  }
  EXPECT_EQ(routes, (std::map<Route, int>{{Route::Own, 222}, {Route::Shared, 50}, {Route::Factory, 223}}));
  EXPECT_EQ(multi, 91);
  EXPECT_EQ(factory_no_params, 165);
  EXPECT_EQ(factory_i32, 6);
}

TEST(Catalogue, SharedConstructors) {
  using Set = std::set<std::string_view>;
  const std::map<std::string_view, Set> want = {
      {"LogReturn", {"LogReturn", "Mom", "Roc", "Rocp", "Rocr", "Rocr100", "OpenInterestMomentum"}},
      {"AverageDrawdown",
       {"AverageDrawdown", "GainLossRatio", "KellyCriterion", "MidPoint", "PainIndex", "ProfitFactor",
        "RollingPercentileRank"}},
      {"CoefficientOfVariation", {"CoefficientOfVariation", "Variance", "ZScore", "FundingRateZScore"}},
      {"FisherTransform", {"FisherTransform", "McGinleyDynamic", "Smma", "Tsv"}},
      {"GainToPainRatio", {"GainToPainRatio", "GeometricMa", "FundingRateMean"}},
      {"DisparityIndex", {"DisparityIndex", "Qstick", "TtmTrend"}},
      {"MidPrice", {"MidPrice", "WilliamsR", "Donchian"}},
      {"GarmanKlassVolatility", {"GarmanKlassVolatility", "ParkinsonVolatility", "RogersSatchellVolatility"}},
      {"RealizedVolatility", {"RealizedVolatility", "AmihudIlliquidity"}},
      {"IntradayMomentumIndex", {"IntradayMomentumIndex", "TradeImbalance"}},
      {"RollingIqr", {"RollingIqr", "QuartileBands"}},
      {"BollingerBandwidth", {"BollingerBandwidth", "PercentB"}},
      {"Reflex", {"Reflex", "Trendflex"}},
      {"TdCountdown", {"TdCountdown", "TdSequential"}},
      {"TpoProfile", {"TpoProfile", "VolumeProfile"}},
      {"CandleVolume", {"CandleVolume", "Equivolume"}},
  };
  std::map<std::string_view, Set> got;
  for (const auto* e : types())
    if (e->route == Route::Shared) got[e->constructor].insert(e->name);
  EXPECT_EQ(got, want);
  // Types sharing a constructor share its signature.
  for (const auto& [ctor, names] : got)
    for (auto n : names) EXPECT_EQ(find_entry(n)->signature(), find_entry(*names.begin())->signature()) << n;
}

TEST(Catalogue, Aliases) {
  const std::map<std::string_view, std::string_view> want = {{"Bollinger", "BollingerBands"},
                                                             {"Macd", "MacdIndicator"}};
  std::map<std::string_view, std::string_view> got;
  for (const auto& e : catalogue()) {
    if (e.route != Route::Alias) {
      EXPECT_TRUE(e.target.empty()) << e.name;
      continue;
    }
    got[e.name] = e.target;
    EXPECT_EQ(e.input(), InputKind::None);
    const auto* t = find_entry(e.target);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->route, Route::Alias);
  }
  EXPECT_EQ(got, want);
}

TEST(Catalogue, LookupIsExactBytes) {
  for (const auto& e : catalogue()) EXPECT_EQ(find_entry(e.name), &e);
  const std::vector<std::string_view> unknown = {
      "", "R", "rsi", "RSI", "Rsi ", " Rsi", "Rs", std::string_view("Rsi\0", 4), "OIToVolumeRatio", "OiWeighted", "Roc2",
      "Ro", "Kratio", "Td_Clopwin", "TdCLOPWIN", "AutocorrelationPeriodogramX", std::string_view("Sma\0", 4)};
  for (auto n : unknown) EXPECT_EQ(find_entry(n), nullptr) << n;
  const std::vector<std::string_view> known = {
      "Rsi",        "Roc",      "Rocp",          "KRatio",           "RSquared",     "ZScore",
      "SeasonalZScore", "PairSpreadZScore", "FundingRateZScore", "TdDWave", "RelativeStrengthAB", "OIWeighted",
      "OIPriceDivergence", "OiToVolumeRatio", "T3", "Garch11", "Rocr100", "M2Measure", "SpreadAr1Coefficient",
      "OrderBookImbalanceTop1", "TdClopwin"};
  for (auto n : known) EXPECT_NE(find_entry(n), nullptr) << n;
}

}  // namespace
}  // namespace velmor::registry
