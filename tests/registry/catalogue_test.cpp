/*
 * Checks the static row table returned by catalogue() and the find_entry lookup over it. Names
 * must be strictly increasing in byte order and purely alphanumeric, and their lengths must match
 * the bounds the lookup uses. Non-alias rows are checked for parameter signatures, input kinds,
 * routes and shared-constructor groups against expected samples. Alias rows point at a non-alias
 * target. find_entry must return each row's own address for its exact name and null for any near
 * miss.
 */
#include "registry/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmor::registry {
namespace catalogue_test {

// Alias rows are left out: they carry no input kind and serve only as pointers to a target row.
std::vector<const CatalogueEntry*> types() {
  std::vector<const CatalogueEntry*> out;
  for (const auto& e : catalogue())
    if (e.route != Route::Alias) out.push_back(&e);
  return out;
}

TEST(Catalogue, HoldsUniqueNamesInByteOrder) {
  const auto rows = catalogue();
  // Strict less-than between neighbours proves both the byte order and that no name repeats.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].name, rows[i].name);
  for (const auto& e : rows) {
    // Only ASCII letters and digits are allowed, with no underscores or spaces.
    EXPECT_TRUE(std::all_of(e.name.begin(), e.name.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    })) << e.name;
  }
}

// The lookup's length bounds are tight: names of both lengths exist.
TEST(Catalogue, NameLengthBounds) {
  // Names sitting exactly at each bound are collected, so the bounds match real extremes: 2 chars
  // ("T3") and 26 ("AutocorrelationPeriodogram").
  std::set<std::string_view> shortest, longest;
  for (const auto& e : catalogue()) {
    EXPECT_GE(e.name.size(), MIN_NAME_LENGTH) << e.name;
    EXPECT_LE(e.name.size(), MAX_NAME_LENGTH) << e.name;
    if (e.name.size() == MIN_NAME_LENGTH) shortest.insert(e.name);
    if (e.name.size() == MAX_NAME_LENGTH) longest.insert(e.name);
  }
  EXPECT_EQ(shortest, (std::set<std::string_view>{"T3", "Dx"}));
  EXPECT_EQ(longest, (std::set<std::string_view>{"AutocorrelationPeriodogram", "EmpiricalModeDecomposition",
                                                  "PolarizedFractalEfficiency", "AwesomeOscillatorHistogram"}));
}

TEST(Catalogue, Signatures) {
  for (const auto* e : types())
    for (char c : e->signature()) EXPECT_NE(std::string_view("UFIW").find(c), std::string_view::npos) << e->name;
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
  // Every non-alias row declares an input kind other than None.
  for (const auto* e : types()) EXPECT_NE(e->input(), InputKind::None) << e->name;
  const std::map<std::string_view, InputKind> samples = {
      {"EstimatedLeverageRatio", InputKind::Pair}, {"OpenInterestMomentum", InputKind::Derivatives},
      {"Mom", InputKind::Close},                   {"TradeImbalance", InputKind::Trades},
      {"Tsv", InputKind::Candle},                  {"EffectiveSpread", InputKind::TradesBook},
      {"QuartileBands", InputKind::Close},         {"Donchian", InputKind::Candle}};
  for (const auto& [name, kind] : samples) EXPECT_EQ(find_entry(name)->input(), kind) << name;
}

// Own and Factory rows name no constructor. AdOscillator is the only Own row whose signature is
// empty.
TEST(Catalogue, Routes) {
  for (const auto* e : types()) {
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
}

// Each expected group lists its constructor's own row as a member, and the grouping must match
// exactly, with no extra or missing rows.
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

// Only alias rows may have a target. Each target must exist and must not itself be an alias, so a
// single lookup always resolves.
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
  // Returning the row's own address shows that the lookup hands back table rows, not copies.
  for (const auto& e : catalogue()) EXPECT_EQ(find_entry(e.name), &e);
  // Near misses include case changes, padding, an embedded trailing NUL, prefixes and a name one
  // char past the longest. Several sit beside known names that differ only in case, such as
  // "OiWeighted" next to the known "OIWeighted".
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
