/*
 * Helpers that feed each bar's trade prints through run_feed and compare the outputs with the
 * wanted values. Each bar context carries only the prints; the candle is nonsense_candle() and
 * both pointers are null.
 */
#pragma once
// Feeding trade prints through an adapter: a bar carries its valid prints,
// possibly none.
#include <gtest/gtest.h>

#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/feed_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using Prints = std::vector<core::TradePrint>;

// Prints default to a price of 100, so tests that set only side and size give the same price to
// every print.
inline core::TradePrint buy(double size, double price = 100.0) { return {price, size, core::Side::Buy, 0}; }
inline core::TradePrint sell(double size, double price = 100.0) { return {price, size, core::Side::Sell, 0}; }

inline Values run_trades(const Built& b, const std::vector<Prints>& bars) {
  return run_feed(b, bars, [](const Prints& ps) {
    return core::BarContext{std::nullopt, std::nullopt, nonsense_candle(), ps, nullptr, nullptr};
  });
}

// Runs the indicator once over the bars, then lets expect_same_values compare the result with
// want.
inline void expect_trades(const Built& b, const std::vector<Prints>& bars, const Values& want) {
  expect_same_values(b, run_trades(b, bars), want);
}

}  // namespace velmor::indicators::testing
