#pragma once
// Feeding order books through an adapter: a bar carries a valid book or
// none (the engine drops invalid books before any type sees them).
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "indicators/close/close_fixture.hpp"
#include "indicators/feed/feed_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using BookOpt = std::optional<core::OrderBook>;

inline core::OrderBook book(std::vector<core::Level> bids, std::vector<core::Level> asks) {
  return core::OrderBook{std::move(bids), std::move(asks)};
}

inline Values run_books(const Built& b, const std::vector<BookOpt>& bars) {
  return run_feed(b, bars, [](const BookOpt& bk) {
    return core::BarContext{std::nullopt, std::nullopt, nonsense_candle(), {}, bk ? &*bk : nullptr, nullptr};
  });
}

inline void expect_books(const Built& b, const std::vector<BookOpt>& bars, const Values& want) {
  expect_same_values(b, run_books(b, bars), want);
}

}  // namespace velmor::indicators::testing
