/*
 * Checks the AroonOscillator and the Aroon core that publishes up and down. Aroon is compared
 * candle by candle with a brute-force scan of the newest n + 1 candles, for several periods on
 * prices that often repeat. The oscillator runs through a table of small hand-worked cases, giving
 * up minus down from candle n + 1 on. Separate tests cover refusals of zero and oversized periods
 * and warm-ups of n + 1.
 */
#include "indicators/candle/aroon.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "indicators/candle/candle_fixture.hpp"
#include "indicators/candle/price_rows.hpp"

namespace velmor::indicators {
namespace aroon_test {

using namespace testing;
using Error = core::IndicatorError;

// Only highs and lows matter: close at the high.
Candles bars(const std::vector<std::pair<double, double>>& high_low) {
  // Each row is high, low, close with the close set to the high, handed to hlc to build the
  // candles.
  std::vector<std::array<double, 3>> rows;
  for (auto [h, l] : high_low) rows.push_back({h, l, h});
  return hlc(rows);
}

// The window scanned from the oldest candle, ties going to the later one.
std::optional<AroonValue> scan(const Candles& window, std::uint64_t n) {
  // Nothing until n + 1 candles are seen, the same warm-up as the indicator.
  if (window.size() < n + 1) return std::nullopt;
  double hh = -std::numeric_limits<double>::infinity();
  double ll = std::numeric_limits<double>::infinity();
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  // Index 0 is the oldest of the n + 1 candles, so the newest is n. With >= and <= a later equal
  // extreme takes the index, so a tie scores as the newer candle.
  for (std::uint64_t i = 0; i <= n; ++i) {
    const auto& c = window[window.size() - 1 - n + i];
    if (c.high >= hh) hi = i;
    if (c.low <= ll) lo = i;
    hh = std::max(hh, c.high);
    ll = std::min(ll, c.low);
  }
  const double p = static_cast<double>(n);
  // Multiplying before dividing keeps the rounding the same as the indicator's, so results can be
  // compared with EXPECT_EQ. Example: n 5, highest high at index 2, up = 200 / 5 = 40.
  return AroonValue{(static_cast<double>(hi) * 100.0) / p, (static_cast<double>(lo) * 100.0) / p};
}

TEST(AroonOscillator, ConstructionChecksAndWarmUp) {
  expect_refused({{"AroonOscillator", {U(0)}}, Error::period_zero()});
  expect_refused({{"AroonOscillator", {U(kMax + 1)}}, Error::max_period()});
  expect_refused({{"AroonOscillator", {U(kHuge)}}, Error::max_period()});
  auto big = AroonOscillator::create(kMax);
  ASSERT_TRUE(big);
  EXPECT_EQ(big->warm_up(), kMax + 1);
  // Creating with the largest period reserves no window storage up front.
  EXPECT_EQ(big->state().window().allocated(), 0U);
  for (std::uint64_t n : {1U, 2U, 5U, 14U}) {
    const Built b{"AroonOscillator", {U(n)}};
    auto a = make(b);
    ASSERT_TRUE(a);
    EXPECT_EQ((*a)->warm_up(), n + 1);
  }
}

TEST(AroonOscillator, WorkedCases) {
  struct Case {
    std::string what;
    std::uint64_t n;
    Candles candles;
    Values want;
  };
  // Period 1, newer outside: both extremes are on the newer candle, so up and down are both 100
  // and the oscillator is 0.
  const std::vector<Case> table = {
      {"period 1, newer high and low", 1, bars({{10, 5}, {11, 6}}), {std::nullopt, 100.0}},
      {"period 1, newer inside", 1, bars({{10, 5}, {9, 6}}), {std::nullopt, 0.0}},
      {"period 1, newer outside", 1, bars({{10, 5}, {11, 4}}), {std::nullopt, 0.0}},
      {"period 1, newer lower", 1, bars({{10, 5}, {9, 4}}), {std::nullopt, -100.0}},
      {"period 1, equal bars: latest ties", 1, bars({{10, 5}, {10, 5}}), {std::nullopt, 0.0}},
      {"flat series", 3, bars({{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}), {std::nullopt, std::nullopt, std::nullopt, 0.0, 0.0}},
      {"strictly rising", 2, bars({{1, 0}, {2, 1}, {3, 2}, {4, 3}}), {std::nullopt, std::nullopt, 100.0, 100.0}},
      // Highest high 3 bars back of 5 (index 2 of 5: 40), lowest low newest.
      {"steps of 20", 5, bars({{5, 3}, {6, 4}, {9, 5}, {7, 4}, {6, 3}, {5, 1}}),
       {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 40.0 - 100.0}},
      // The oldest candle holds the high: up = 0.
      {"extreme leaving", 2, bars({{9, 5}, {8, 5}, {7, 6}, {6, 6}}),
       {std::nullopt, std::nullopt, 0.0 - 50.0, 0.0}},
  };
  for (const auto& c : table) {
    auto a = make({"AroonOscillator", {U(c.n)}});
    ASSERT_TRUE(a);
    const Values got = values_of(run(**a, c.candles));
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(same(got[i], c.want[i])) << c.what << " candle " << i + 1 << " got " << got[i].value_or(-999);
  }
}

// The queues give the indices of a full scan, ties included: prices on a
// coarse grid repeat often.
TEST(Aroon, CoreMatchesAScanOfTheWindow) {
  // The coarse prices repeat often, so ties run through the same code as fresh extremes.
  const Candles cs = coarse(600);
  for (std::uint64_t n : {1U, 2U, 3U, 7U, 25U}) {
    Aroon core(n);
    Candles seen;
    for (std::size_t i = 0; i < cs.size(); ++i) {
      seen.push_back(cs[i]);
      const auto got = core.update(cs[i]);
      const auto want = scan(seen, n);
      // Both must start publishing on the same candle, before the values are compared.
      ASSERT_EQ(got.has_value(), want.has_value()) << n << " at " << i;
      if (got) {
        EXPECT_EQ(*got, *want) << n << " at " << i;
      }
    }
  }
}

TEST(Aroon, ConstructionChecksAndWarmUps) {
  expect_refused({{"Aroon", {U(0)}}, Error::period_zero()});
  expect_refused({{"Aroon", {U(kHuge)}}, Error::max_period()});
  EXPECT_TRUE(make({"Aroon", {U(kMax)}}));
  expect_warm_up({{"Aroon", {U(1)}}, 2});
  expect_warm_up({{"Aroon", {U(5)}}, 6});
}

// At n 5 the first window has highs 5, 6, 9, 7, 6, 5. The 9 sits at index 2, giving up 40. The
// newest low, 1, gives down 100. One candle later the 9 is at index 1 (20) and the low 1 at index
// 4 (80).
TEST(Aroon, UpAndDownInStepsOfTwenty) {
  Candles cs;
  for (auto [h, l] : {std::pair{5.0, 3.0}, {6.0, 4.0}, {9.0, 5.0}, {7.0, 4.0}, {6.0, 3.0}, {5.0, 1.0}, {4.0, 2.0}})
    cs.push_back({0, l, h, l, l, 1.0});
  auto a = make({"Aroon", {U(5)}});
  ASSERT_TRUE(a);
  const auto steps = run(**a, cs);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(steps[i].value);
  EXPECT_TRUE(same(steps[5].value, 40.0));
  EXPECT_TRUE(same_outputs(steps[5].outputs, {{"up", 40.0}, {"down", 100.0}}));
  EXPECT_TRUE(same_outputs(steps[6].outputs, {{"up", 20.0}, {"down", 80.0}}));
}

}  // namespace
}  // namespace velmor::indicators
