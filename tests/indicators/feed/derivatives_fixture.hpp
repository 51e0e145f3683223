/*
 * Helpers for derivatives tests. tick builds a snapshot from nine fields, and derivs_context wraps
 * an optional snapshot in a BarContext with the nonsense candle, no reference, no prints and null
 * pointers. The run and expect helpers feed a sequence of such bars through one fresh adapter and
 * compare bit for bit. expect_outputs checks an adapter's named outputs in order.
 */
#pragma once
// Feeding derivatives snapshots through an adapter: a bar either carries a
// snapshot or none (the engine drops invalid ones before any type sees them).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/feed_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using TickBar = std::optional<core::DerivativesTick>;

inline core::DerivativesTick tick(double funding, double mark, double index, double futures, double open_interest,
                                  double long_size, double short_size, double taker_buy, double taker_sell) {
  // Fields not set here, such as the liquidation amounts, keep the snapshot type's defaults; tests
  // set them afterwards.
  core::DerivativesTick t;
  t.funding_rate = funding;
  t.mark_price = mark;
  t.index_price = index;
  t.futures_price = futures;
  t.open_interest = open_interest;
  t.long_size = long_size;
  t.short_size = short_size;
  t.taker_buy_volume = taker_buy;
  t.taker_sell_volume = taker_sell;
  return t;
}
// Wraps a snapshot as a bar so that brace lists can mix it with std::nullopt.
inline TickBar tick_bar(const core::DerivativesTick& t) { return t; }

inline core::BarContext derivs_context(const TickBar& t) {
  return core::BarContext{std::nullopt, t, nonsense_candle(), {}, nullptr, nullptr};
}

// One update on an existing adapter, so a test can read its outputs between bars.
inline Opt step(core::IndicatorAdapter& a, const TickBar& t) { return a.update(derivs_context(t)); }

inline Values run_derivs(const Built& b, const std::vector<TickBar>& bars) {
  return run_feed(b, bars, derivs_context);
}

inline void expect_derivs(const Built& b, const std::vector<TickBar>& bars, const Values& want) {
  expect_same_values(b, run_derivs(b, bars), want);
}

inline void expect_outputs(const core::IndicatorAdapter& a,
                           const std::vector<std::pair<std::string_view, double>>& want) {
  const auto got = a.outputs();
  // ASSERT stops the helper on a length mismatch before the loop indexes want.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first);
    EXPECT_TRUE(same(got[i].second, want[i].second)) << want[i].first;
  }
}

}  // namespace velmor::indicators::testing
