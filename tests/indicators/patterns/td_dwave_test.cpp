#include "indicators/patterns/td_dwave.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "indicators/patterns/td_fixture.hpp"

namespace velmor::indicators {
namespace td_dwave_test {

using namespace testing;
using Error = core::IndicatorError;

Built dwave(std::uint64_t n) { return {"TdDWave", {U(n)}}; }

// Candles from their highs, every low at 5 (so no pivot low can form),
// except where lows are given.
Candles highs(const std::vector<double>& hs, const std::vector<double>& ls = {}) {
  Candles out;
  for (std::size_t i = 0; i < hs.size(); ++i) out.push_back(hl(hs[i], hs[i], i < ls.size() ? ls[i] : 5.0));
  return out;
}

TEST(TdDWave, ConstructionWarmUpAndRefusedCandles) {
  expect_refused({dwave(0), Error::period_zero()});
  expect_refused({dwave(kMax + 1), Error::max_period()});
  expect_refused({dwave(kHuge), Error::max_period()});
  for (const auto& c : std::vector<WarmUpCase>{{dwave(1), 3}, {dwave(5), 11}, {dwave(kMax), 2 * kMax + 1}})
    expect_warm_up(c);
}

TEST(TdDWave, PivotsNumberTheWaves) {
  // Period 1: a high above both neighbours' highs, its low not below both
  // neighbours' lows, starts wave 1 on the bar after it.
  expect_same_values(values_through(dwave(1), {hl(10, 10.5, 9.5), hl(11, 11.5, 10), hl(10.5, 11, 10.2)}),
                     {std::nullopt, std::nullopt, 1.0}, "first pivot high");
  // Alternating pivots every bar: the ninth gives 1 again.
  Candles zigzag;
  for (int i = 0; i < 12; ++i) zigzag.push_back(around(i % 2 ? 12.0 : 10.0));
  expect_same_values(values_through(dwave(1), zigzag),
                     {std::nullopt, std::nullopt, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 1.0, 2.0}, "wave numbers");
  // Two pivot highs with no pivot low between count one wave; equal lows
  // are no pivot low; then a pivot low starts wave 2.
  expect_same_values(values_through(dwave(1), highs({10, 12, 11, 13, 12, 11.5, 12.5}, {5, 5, 5, 5, 5, 4, 5})),
                     {std::nullopt, std::nullopt, 1.0, 1.0, 1.0, 1.0, 2.0}, "repeated pivot highs");
  // A centre that is both a pivot high and a pivot low changes nothing.
  expect_same_values(values_through(dwave(1), {hl(10, 11, 9), hl(10, 12, 8), hl(10, 11, 9)}),
                     {std::nullopt, std::nullopt, std::nullopt}, "outside bar");
}

TEST(TdDWave, PivotMustBeStrictlyBeyondTheWholeWindow) {
  // Period 2: the centre's high 12 ties with the newest candle's.
  expect_same_values(values_through(dwave(2), highs({10, 11, 12, 9, 12})),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "tie at the edge");
  expect_same_values(values_through(dwave(2), highs({10, 11, 12, 9, 11.9})),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1.0}, "strictly highest");
  expect_same_values(values_through(dwave(2), highs({12, 11, 12, 9, 11.9})),
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}, "tie with the oldest");
}

// The count as written: every other held candle compared with the centre.
Values scanned_waves(const Candles& cs, std::size_t period) {
  Values out;
  Candles window;
  int last = 0;  // 1 high, -1 low
  unsigned wave = 0;
  std::optional<double> value;
  for (const auto& c : cs) {
    if (window.size() == 2 * period + 1) window.erase(window.begin());
    window.push_back(c);
    if (window.size() == 2 * period + 1) {
      bool high = true;
      bool low = true;
      for (std::size_t i = 0; i < window.size(); ++i) {
        if (i == period) continue;
        high = high && window[i].high < window[period].high;
        low = low && window[i].low > window[period].low;
      }
      if (high != low && last != (high ? 1 : -1)) {
        wave = wave % 8 + 1;
        last = high ? 1 : -1;
        value = static_cast<double>(wave);
      }
    }
    out.push_back(value);
  }
  return out;
}

TEST(TdDWave, SameAsTheFullScanOnRoughCandles) {
  const Candles cs = rough_candles(2000);
  for (std::size_t p : {1, 2, 3, 7, 20}) expect_same_values(values_through(dwave(p), cs), scanned_waves(cs, p), "scan");
  // Prices on a coarse grid, so that equal highs and lows are common.
  Candles grid;
  std::uint64_t s = 12345;
  for (int i = 0; i < 2000; ++i) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    const double low = static_cast<double>((s >> 33) % 6);
    const double high = low + static_cast<double>((s >> 45) % 3);
    grid.push_back(hl(low, high, low));
  }
  for (std::size_t p : {1, 2, 4}) expect_same_values(values_through(dwave(p), grid), scanned_waves(grid, p), "grid");
}

// The window keeps only highs and lows and grows as candles arrive.
TEST(TdDWave, WindowGrowsWithTheCandles) {
  auto w = TdDWave::create(kMax);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->allocated(), 0U);
  for (int i = 0; i < 3; ++i) w->update(around(10.0 + i));
  EXPECT_LE(w->allocated(), 4U);
}

}  // namespace
}  // namespace velmor::indicators
