/*
 * Runs a built indicator over bars that each carry a list of trade prints, possibly empty, then
 * compares the outputs bar by bar.
 */
#pragma once
// Feeding trade prints through an adapter: a bar carries its valid prints,
// possibly none.
#include <gtest/gtest.h>

#include <vector>

#include "close_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using Prints = std::vector<core::TradePrint>;

// Prints default to a price of 100 with the last field 0, so a test gives only the size unless
// price matters.
inline core::TradePrint buy(double size, double price = 100.0) { return {price, size, core::Side::Buy, 0}; }
inline core::TradePrint sell(double size, double price = 100.0) { return {price, size, core::Side::Sell, 0}; }

inline Values run_trades(const Built& b, const std::vector<Prints>& bars) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  Values out;
  // NaN prices, a high below the low and negative volume make this candle unusable, so matching
  // values must come from the prints.
  const core::Candle candle{0, kNan, -1.0, 1e300, kNan, -5.0};
  for (const auto& ps : bars) {
    core::BarContext ctx{std::nullopt, std::nullopt, candle, ps, nullptr, nullptr};
    out.push_back((*a)->update(ctx));
  }
  return out;
}

inline void expect_trades(const Built& b, const std::vector<Prints>& bars, const Values& want) {
  const Values got = run_trades(b, bars);
  ASSERT_EQ(got.size(), want.size()) << b.name;
  // Failures name the 1-based bar and show a missing value as -999, after size was asserted equal.
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " bar " << i + 1 << " got " << got[i].value_or(-999.0);
}

}  // namespace velmor::indicators::testing
