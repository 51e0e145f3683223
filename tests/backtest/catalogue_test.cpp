// The engine's feed table and the registry's catalogue name the same 495
// types with the same kind of input.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string_view>

#include "backtest/feed_table.hpp"
#include "registry/catalogue.hpp"

namespace velmor {
namespace {

using backtest::DataKind;
using registry::InputKind;

// Close, Candle and Pair inputs are all fed from klines. None has no data kind.
std::optional<DataKind> data_kind(InputKind k) {
  switch (k) {
    case InputKind::Close:
    case InputKind::Candle:
    case InputKind::Pair: return DataKind::Kline;
    case InputKind::Trades: return DataKind::Trade;
    case InputKind::OrderBook: return DataKind::Orderbook;
    case InputKind::TradesBook: return DataKind::TradeQuote;
    case InputKind::Derivatives: return DataKind::Derivatives;
    case InputKind::CrossSection: return DataKind::CrossSection;
    case InputKind::None: return std::nullopt;
  }
  // This is reached only for a value outside the listed enumerators.
  return std::nullopt;
}

TEST(CatalogueAndFeedTable, AgreeOnEveryNameAndKind) {
  std::map<std::string_view, DataKind> from_catalogue;
  for (const auto& e : registry::catalogue()) {
    // Aliases must have no feed kind of their own and are left out of the name map.
    if (e.route == registry::Route::Alias) {
      EXPECT_EQ(backtest::indicator_input_kind(e.name), std::nullopt) << e.name;
      continue;
    }
    auto k = data_kind(e.input());
    // A non-alias entry whose input maps to no kind fails here.
    ASSERT_TRUE(k) << e.name;
    from_catalogue[e.name] = *k;
  }
  std::map<std::string_view, DataKind> from_feed;
  for (const auto& f : backtest::feed_table()) {
    // emplace returns false for a type already seen, so a duplicate row in the feed table is
    // reported by name.
    EXPECT_TRUE(from_feed.emplace(f.type, f.kind).second) << f.type;
  }
  ASSERT_EQ(from_catalogue.size(), 495U);
  // Map equality checks that both sides hold the same names with the same kind.
  EXPECT_EQ(from_feed, from_catalogue);
  for (const auto& [name, kind] : from_catalogue) EXPECT_EQ(backtest::indicator_input_kind(name), kind) << name;
}

TEST(CatalogueAndFeedTable, KindCounts) {
  std::map<DataKind, int> counts;
  // Entries whose input has no kind are not counted.
  for (const auto& e : registry::catalogue())
    if (auto k = data_kind(e.input())) ++counts[*k];
  // The counts add up to 495, the same total as the name check above.
  const std::map<DataKind, int> want = {{DataKind::Kline, 446},      {DataKind::Trade, 8},
                                        {DataKind::Orderbook, 7},    {DataKind::TradeQuote, 3},
                                        {DataKind::Derivatives, 16}, {DataKind::CrossSection, 15}};
  EXPECT_EQ(counts, want);
}

}  // namespace
}  // namespace velmor
