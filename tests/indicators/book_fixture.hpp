#pragma once
// Feeding order books through an adapter: a bar carries a valid book or
// none (the engine drops invalid books before any type sees them).
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "close_fixture.hpp"
#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators::testing {

using BookOpt = std::optional<core::OrderBook>;

inline core::OrderBook book(std::vector<core::Level> bids, std::vector<core::Level> asks) {
  return core::OrderBook{std::move(bids), std::move(asks)};
}

inline Values run_books(const Built& b, const std::vector<BookOpt>& bars) {
  auto a = make(b);
  EXPECT_TRUE(a) << b.name;
  if (!a) return {};
  Values out;
  const core::Candle candle{0, kNan, -1.0, 1e300, kNan, -5.0};
  for (const auto& bk : bars) {
    core::BarContext ctx{std::nullopt, std::nullopt, candle, {}, bk ? &*bk : nullptr, nullptr};
    out.push_back((*a)->update(ctx));
  }
  return out;
}

inline void expect_books(const Built& b, const std::vector<BookOpt>& bars, const Values& want) {
  const Values got = run_books(b, bars);
  ASSERT_EQ(got.size(), want.size()) << b.name;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_TRUE(same(got[i], want[i])) << b.name << " bar " << i + 1 << " got " << got[i].value_or(-999.0);
}

}  // namespace velmor::indicators::testing
