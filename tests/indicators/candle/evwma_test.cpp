/*
 * Tests Evwma, a volume-weighted average that runs over a rolling window of n volumes. Each step
 * computes (close * volume + (window sum - volume) * previous) / window sum. When the window sum
 * is 0 the previous value is held. Before any volume, the first value is the close itself.
 */
#include "indicators/candle/evwma.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace evwma_test {

using namespace testing;

// Candle with high and low one unit either side of the close, and volume v.
core::Candle bar(double c, double v) { return {0, c, c + 1.0, c - 1.0, c, v}; }

void expect_same(std::uint64_t n, const Candles& cs, const Values& want) {
  expect_candle_values({"Evwma", {U(n)}}, cs, want);
}

TEST(Evwma, ChecksWarmUpAndBadCandles) { expect_period_type("Evwma", 14); }

TEST(Evwma, EachCloseWeighsByItsShareOfTheWindowVolume) {
  // Window sums: 4, (4 - 1) + 0 = 3, (3 - 3) + 0 = 0 (hold), (0 - 0) + 2 = 2.
  const double v2 = (12.0 * 3.0 + (4.0 - 3.0) * 12.0) / 4.0;
  // Window sum 3 + 0 = 3: the close 11 has no weight, so v3 equals v2 up to rounding.
  const double v3 = (11.0 * 0.0 + (3.0 - 0.0) * v2) / 3.0;
  // Candle 4's window sum is 0, so v3 is held; candle 5's sum is 0 + 2, and the old value gets
  // weight 0.
  const double v5 = (14.0 * 2.0 + (2.0 - 2.0) * v3) / 2.0;
  expect_same(2, {bar(10, 1), bar(12, 3), bar(11, 0), bar(13, 0), bar(14, 2)},
              {std::nullopt, v2, v3, v3, v5});
  // Uneven weights.
  const double w2 = (7.0 * 5.0 + (8.0 - 5.0) * 7.0) / 8.0;
  // Window sum 5 + 1 = 6 after 3 leaves the window.
  const double w3 = (9.5 * 1.0 + (6.0 - 1.0) * w2) / 6.0;
  expect_same(2, {bar(6, 3), bar(7, 5), bar(9.5, 1)}, {std::nullopt, w2, w3});
}

TEST(Evwma, WithoutVolumeItStartsAtTheCloseAndHolds) {
  // With no volume, the first value is that candle's close, 11, and it is then held.
  expect_same(2, {bar(10, 0), bar(11, 0), bar(12, 0)}, {std::nullopt, 11.0, 11.0});
  // With n = 1 the previous value gets no weight.
  expect_same(1, {bar(0.1, 3), bar(0.7, 0.3)}, {(0.1 * 3.0) / 3.0, (0.7 * 0.3) / 0.3});
}

}  // namespace
}  // namespace velmor::indicators
