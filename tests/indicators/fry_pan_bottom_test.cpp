/*
 * Tests the FryPanBottom indicator with the shared td_fixture helpers: construction refusals,
 * warm-up, first value and skipping bad candles, then hand-made windows and a brute-force
 * reference scan. The value is 1 when the newest close lies above the oldest and above the first
 * lowest close of the window, and that lowest close sits in the middle band, from index n / 4 up
 * to n - n / 4 - 1.
 */
#include "indicators/fry_pan_bottom.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "td_fixture.hpp"

namespace velmor::indicators {
namespace {

using namespace testing;
using Error = core::IndicatorError;

// A named build recipe with the period as its one unsigned parameter.
Built bottom(std::uint64_t n) { return {"FryPanBottom", &build<FryPanBottom>, {U(n)}}; }

// Each close becomes a full candle through around.
Candles closes(const std::vector<double>& cs) {
  Candles out;
  for (double c : cs) out.push_back(around(c));
  return out;
}

TEST(FryPanBottom, ConstructionChecksInOrder) {
  const Error low = Error::invalid_period("frying pan bottom needs period >= 5");
  for (const auto& r :
       std::vector<Refusal>{{bottom(0), low}, {bottom(4), low}, {bottom(kMax + 1), Error::max_period()}})
    expect_refused(r);
  for (const auto& c : std::vector<WarmUpCase>{{bottom(5), 5}, {bottom(kMax), kMax}}) expect_warm_up(c);
  expect_first_candle_value_at_warm_up(bottom(8));
  expect_bad_candles_skipped(bottom(5));
}

TEST(FryPanBottom, LowestCloseInTheMiddleHalf) {
  // For n = 8 the band is indices 2 to 5, so a minimum at 1 or 6 gives 0.
  const std::vector<std::pair<std::vector<double>, double>> cases = {
      {{10, 9, 9, 5, 9, 9, 9, 11}, 1.0},  // minimum in the middle, newest above the oldest
      {{10, 9, 9, 5, 9, 9, 9, 10}, 0.0},  // newest equal to the oldest
      {{10, 5, 9, 9, 9, 9, 9, 11}, 0.0},  // minimum at index 1
      {{10, 9, 9, 9, 9, 9, 5, 11}, 0.0},  // minimum at index 6
      {{10, 9, 5, 9, 9, 9, 9, 11}, 1.0},  // index 2
      {{10, 9, 9, 9, 9, 5, 9, 11}, 1.0},  // index 5
      {{10, 5, 9, 9, 5, 9, 9, 11}, 0.0},  // equal minima: index 1 counts
      {{10, 9, 5, 9, 9, 9, 5, 11}, 1.0},  // equal minima: index 2 counts
  };
  for (const auto& [cs, want] : cases) {
    const Values v = values_through(bottom(8), closes(cs));
    // Values start only with the eighth close.
    EXPECT_EQ(v[6], std::nullopt);
    EXPECT_TRUE(same(v.back(), want)) << cs[1] << cs[2] << cs[3] << cs[4] << cs[5] << cs[6];
  }
}

// The rule as written: a scan of the window for the first lowest close.
Values scanned_bottoms(const Candles& cs, std::size_t n) {
  Values out;
  std::vector<double> w;
  for (const auto& c : cs) {
    // Drop the oldest close once the window is full.
    if (w.size() == n) w.erase(w.begin());
    w.push_back(c.close);
    if (w.size() < n) {
      out.push_back(std::nullopt);
      continue;
    }
    std::size_t at = 0;
    // Strict less keeps the first of equal minima.
    for (std::size_t i = 1; i < n; ++i)
      if (w[i] < w[at]) at = i;
    // For n = 8: n / 4 is 2 and n - n / 4 is 6, so at must be 2 to 5.
    const bool hit = c.close > w[0] && at >= n / 4 && at < n - n / 4 && c.close > w[at];
    out.push_back(hit ? 1.0 : 0.0);
  }
  return out;
}

TEST(FryPanBottom, SameAsTheWindowScan) {
  // Closes from 0 to 6 only, so equal minima are frequent.
  std::vector<double> grid;
  std::uint64_t s = 4242;
  for (int i = 0; i < 1500; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    grid.push_back(static_cast<double>((s >> 33) % 7));
  }
  // n = 5 gives a band of indices 1 to 3.
  for (std::size_t n : {5, 8, 13, 40}) {
    const Candles rough = rough_candles(1500);
    expect_same_values(values_through(bottom(n), rough), scanned_bottoms(rough, n), "rough n = " + std::to_string(n));
    expect_same_values(values_through(bottom(n), closes(grid)), scanned_bottoms(closes(grid), n),
                       "grid n = " + std::to_string(n));
  }
}

}  // namespace
}  // namespace velmor::indicators
