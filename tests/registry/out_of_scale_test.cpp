// One finite bar far out of scale (a 3.4e38 sentinel, a 1e20 close) in a
// walk near 100, through every close- and candle-fed catalogue row at its
// sample parameters: the rows whose values have not come right long after
// the bar left their window are exactly those docs/commands.md lists as
// keeping a window sum it leaves short, plus those that carry the bar by
// their own formula. Nothing recounts a sum that stays finite, so this is
// the rows' arithmetic, kept; the test keeps the list in the docs true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "registry/catalogue.hpp"
#include "registry/registry.hpp"

namespace velmor::registry {
namespace out_of_scale_test {

// Window sums the bar leaves short for good: the trap the docs list.
const std::set<std::string> kShortSums = {
    "AdaptiveRsi",  // the absolute changes behind its efficiency ratio
    "AverageDailyRange", "ChoppinessIndex", "Cmo", "DemandIndex", "ElderSafeZone",
    "EmpiricalModeDecomposition", "IntradayMomentumIndex", "PolarizedFractalEfficiency", "Rvi", "Tii", "Tsv",
    "UltimateOscillator", "VerticalHorizontalFilter",
    "Vidya",  // through its Cmo
    "Vortex",
};

// Rows that carry the bar by their own formula, in exact arithmetic too;
// whether one has come right by the end depends on the data.
const std::set<std::string> kByFormula = {
    // totals since the first bar
    "Adl", "AnchoredRsi", "AnchoredVwap", "Nvi", "Obv", "Pvi", "SeasonalZScore", "TradeVolumeIndex",
    "VolumePriceTrend", "Vwap", "VwapStdDevBands", "Wad",
    // the deepest drawdown since the first close
    "RecoveryFactor",
    // a stop, chart or count that keeps the bar: a stop placed by the bar's
    // ATR that its small steps never bring back, a stop frozen where the bar
    // hit it, the bar's close as the newest line, a pivot that shifts the
    // wave count
    "AtrRatchet", "YoyoExit", "ThreeLineBreak", "TdDWave",
    // recursive filters: alpha from the distances to its own (huge) output;
    // a mean square decaying 0.96 a bar; a peak decaying 0.991 a bar
    "AdaptiveLaguerreFilter", "Reflex", "Trendflex", "UniversalOscillator",
};

constexpr std::uint64_t kPeriod = 14;
constexpr std::size_t kTail = 500;  // bars compared, at the end of the run

// A walk near 100 from a fixed seed; hourly, so day-keyed rows see days.
std::vector<core::Candle> walk(std::size_t n) {
  std::uint64_t s = 0x9E3779B97F4A7C15ULL;
  auto uniform = [&s] {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<double>(s >> 11) * 0x1.0p-53;
  };
  std::vector<core::Candle> out(n);
  double prev = 100.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double close = prev * (1.0 + 0.02 * (uniform() - 0.5));
    const double high = std::max(prev, close) * (1.0 + 0.003 * uniform());
    const double low = std::min(prev, close) * (1.0 - 0.003 * uniform());
    out[i] = {static_cast<std::int64_t>(i) * 3'600'000, prev, high, low, close, 1000.0 + 500.0 * uniform()};
    prev = close;
  }
  return out;
}

// Whether two values of one output differ beyond rounding; NaN only
// matches NaN.
bool differ(double clean, double spoilt) {
  if (std::isnan(clean) || std::isnan(spoilt)) return std::isnan(clean) != std::isnan(spoilt);
  if (clean == spoilt) return false;
  const double scale = std::max(std::fabs(clean), std::fabs(spoilt));
  return !(std::fabs(clean - spoilt) <= 1e-9 * scale);
}

// Whether the row, at its sample parameters, still differs from its clean
// run over the last kTail bars after one bar made by `spoil`.
template <class Spoil>
bool spoilt_for_good(const CatalogueEntry& e, Spoil spoil) {
  const auto params = sample_params(e, kPeriod);
  auto clean = build_indicator(e.name, params);
  auto spoilt = build_indicator(e.name, params);
  if (!clean || !spoilt) return false;
  // The bar after the warm-up, and room for the longest memory a window
  // of warm-up length can have.
  const std::size_t warm = static_cast<std::size_t>((*clean)->warm_up());
  const std::size_t at = warm + 100;
  const std::size_t n = std::max<std::size_t>(4000, at + 3 * warm + 1000);
  auto candles = walk(n);
  auto bad = candles;
  spoil(bad[at]);
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = (*clean)->update({std::nullopt, std::nullopt, candles[i], {}, nullptr, nullptr});
    const auto b = (*spoilt)->update({std::nullopt, std::nullopt, bad[i], {}, nullptr, nullptr});
    if (i < n - kTail || !a) continue;
    if (!b || differ(*a, *b)) return true;
    const auto ca = (*clean)->outputs();
    const auto cb = (*spoilt)->outputs();
    if (ca.size() != cb.size()) return true;
    for (std::size_t k = 0; k < ca.size(); ++k)
      if (differ(ca[k].second, cb[k].second)) return true;
  }
  return false;
}

TEST(OutOfScale, SpoilsTheListedRowsAndNoOthers) {
  std::vector<std::string> unlisted;
  for (const auto& e : catalogue()) {
    if (e.input() != InputKind::Close && e.input() != InputKind::Candle) continue;
    const std::string name(e.name);
    const bool sentinel = spoilt_for_good(e, [](core::Candle& c) { c.open = c.high = c.low = c.close = 3.4e38; });
    const bool close = spoilt_for_good(e, [](core::Candle& c) { c.high = c.close = 1e20; });
    // Every listed row is spoilt by a close out of scale alone; a row that
    // carries the bar by its formula may come right on some data.
    if (kShortSums.contains(name)) {
      EXPECT_TRUE(close) << name << " came right";
    } else if ((sentinel || close) && !kByFormula.contains(name)) {
      unlisted.push_back(name);
    }
  }
  EXPECT_TRUE(unlisted.empty()) << "spoilt for good, not listed: " << ::testing::PrintToString(unlisted);
}

// The list in docs/commands.md names the rows of kShortSums.
TEST(OutOfScale, DocsListTheRowsWithShortSums) {
  const auto path = std::filesystem::path(VELMOR_TESTS_DIR).parent_path() / "docs" / "commands.md";
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto section = text.find("### A bar far out of scale");
  ASSERT_NE(section, std::string::npos);
  const auto from = text.find("The types so spoiled", section);
  ASSERT_NE(from, std::string::npos);
  const auto to = text.find("`.", from);  // the list's last name closes the sentence
  ASSERT_NE(to, std::string::npos);
  const std::string list = text.substr(from, to + 1 - from);
  std::set<std::string> named;
  const std::regex name("`([A-Za-z0-9]+)`");
  for (std::sregex_iterator it(list.begin(), list.end(), name), end; it != end; ++it) named.insert((*it)[1]);
  EXPECT_EQ(named, kShortSums);
}

}  // namespace out_of_scale_test
}  // namespace velmor::registry
