/*
 * Tests ten candle price transforms, each with a warm-up of 1. It covers one worked candle per
 * type, zero divisors giving 0, the median of huge prices staying finite, and TrueRange reaching
 * back over a bad candle to the last valid close.
 */
#include "indicators/candle/price_transforms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "indicators/candle/candle_type_checks.hpp"

namespace velmor::indicators {
namespace price_transforms_test {

using namespace testing;

// Types looked up by name, none taking parameters.
const std::vector<Built> kTypes = {
    {"TypicalPrice", {}},   {"WeightedClose", {}},
    {"MedianPrice", {}},     {"AvgPrice", {}},
    {"HighLowRange", {}},   {"TrueRange", {}},
    {"CloseVsOpen", {}},     {"BodySizePct", {}},
    {"WickRatio", {}},         {"BalanceOfPower", {}},
};

// An unknown name records a failure and falls back to the first entry, so the test still runs.
const Built& type(const std::string& name) {
  for (const auto& b : kTypes)
    if (b.name == name) return b;
  ADD_FAILURE() << name;
  return kTypes.front();
}

void expect_same(const std::string& name, const Candles& cs, const Values& want) {
  expect_candle_values(type(name), cs, want);
}

TEST(PriceTransforms, ValueFromTheFirstCandleAndBadCandlesLeaveNoTrace) {
  for (const auto& b : kTypes) {
    expect_warm_up({b, 1});
  }
}

TEST(PriceTransforms, WorkedCandle) {
  // Open 10, high 12, low 9, close 11. Range 3. Weighted (12 + 9 + 2 x 11) / 4 = 10.75.
  // HighLowRange 3/11. CloseVsOpen (11 - 10) / 10. Body 1 over range 3. Both wicks are 1, so
  // WickRatio is 0.
  const Candles c = {{0, 10, 12, 9, 11, 100}};
  expect_same("TypicalPrice", c, {32.0 / 3.0});
  EXPECT_EQ(32.0 / 3.0, 10.666666666666666);
  expect_same("WeightedClose", c, {10.75});
  expect_same("MedianPrice", c, {10.5});
  expect_same("AvgPrice", c, {10.5});
  expect_same("HighLowRange", c, {3.0 / 11.0});
  expect_same("CloseVsOpen", c, {0.1});
  expect_same("BodySizePct", c, {1.0 / 3.0});
  expect_same("WickRatio", c, {0.0});
  expect_same("BalanceOfPower", c, {1.0 / 3.0});
  expect_same("TrueRange", c, {3.0});
}

TEST(PriceTransforms, ZeroDivisorsGiveZero) {
  // A doji: no range, a non-zero close.
  const Candles doji = {{0, 5, 5, 5, 5, 1}};
  // For the doji every listed type divides by its zero range and gives 0, except HighLowRange,
  // which is 0 / 5 = 0.
  for (const char* n : {"BodySizePct", "WickRatio", "BalanceOfPower", "HighLowRange"}) expect_same(n, doji, {0.0});
  // Open and close at zero, of either sign.
  expect_same("CloseVsOpen", {{0, 0.0, 1, -1, 0.5, 1}, {0, -0.0, 1, -1, 0.5, 1}}, {0.0, 0.0});
  // Open or close of either zero sign as divisor gives 0.
  expect_same("HighLowRange", {{0, 0.5, 1, -1, 0.0, 1}, {0, 0.5, 1, -1, -0.0, 1}}, {0.0, 0.0});
  // Signed wicks: a long upper wick is positive, a long lower one negative.
  expect_same("WickRatio", {{0, 10, 14, 9, 11, 1}, {0, 11, 12, 6, 10, 1}},
              {((14.0 - 11.0) - (10.0 - 9.0)) / 5.0, ((12.0 - 11.0) - (10.0 - 6.0)) / 6.0});
}

TEST(PriceTransforms, MedianPriceOfHugePricesDoesNotOverflow) {
  // Halving before the add keeps the median finite; the plain sum 2.5e308 would overflow to
  // infinity.
  expect_same("MedianPrice", {{0, 1e308, 1.5e308, 1e308, 1.2e308, 1}}, {1.5e308 * 0.5 + 1e308 * 0.5});
  expect_same("MedianPrice", {{0, -3, -2, -3, -2.5, 1}}, {-2.5});
}

TEST(PriceTransforms, TrueRangeAgainstThePreviousValidClose) {
  // A gap up, then a gap down, then a bad candle that is not a previous close.
  Candles cs = {{0, 7, 9, 6, 8, 1}, {0, 10, 12, 10, 11, 1}, {0, 5, 6, 4, 5, 1}};
  // High 29 below low 31 makes the candle invalid: it gives nullopt and its close 30 is not kept.
  core::Candle bad{0, 30, 29, 31, 30, 1};  // high below low
  cs.push_back(bad);
  cs.push_back({0, 5, 7, 5, 6, 1});
  // Previous closes 8, 11, then 5 across the bad candle: max(2, 12 - 8, 2) = 4, max(2, |6 - 11|,
  // |4 - 11|) = 7, and max(2, 7 - 5, 0) = 2. Using 30 would give 23.
  expect_same("TrueRange", cs, {3.0, 4.0, 7.0, std::nullopt, 2.0});
}

}  // namespace
}  // namespace velmor::indicators
