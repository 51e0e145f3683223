/*
 * Checks the fixed table that maps each indicator type name to the kind of feed data it reads. The
 * table's size and per-kind counts are pinned, its rows must be sorted strictly by name, and
 * indicator_input_kind must agree with every row. Lookups then match names exactly, and each kind
 * has a fixed display name and JSON name.
 */
#include "backtest/feed_table.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace velmor::backtest {
namespace {

TEST(FeedTable, SizeAndCountsPerKind) {
  const auto rows = feed_table();
  // The six kind counts add up to 495, so every row belongs to one of these kinds.
  EXPECT_EQ(rows.size(), 495u);
  std::map<DataKind, std::size_t> counts;
  for (const FeedEntry& r : rows) ++counts[r.kind];
  EXPECT_EQ(counts[DataKind::Kline], 446u);
  EXPECT_EQ(counts[DataKind::Trade], 8u);
  EXPECT_EQ(counts[DataKind::Orderbook], 7u);
  EXPECT_EQ(counts[DataKind::TradeQuote], 3u);
  EXPECT_EQ(counts[DataKind::Derivatives], 16u);
  EXPECT_EQ(counts[DataKind::CrossSection], 15u);
  // Strictly increasing order means the rows are sorted and no type name appears twice.
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].type, rows[i].type);
  for (const FeedEntry& r : rows) EXPECT_EQ(indicator_input_kind(r.type), r.kind) << r.type;
}

TEST(FeedTable, Lookups) {
  const struct {
    std::string_view type;
    std::optional<DataKind> kind;
  } cases[] = {
      {"Sma", DataKind::Kline},
      {"AbandonedBaby", DataKind::Kline},
      {"Zlema", DataKind::Kline},
      {"Rocr100", DataKind::Kline},
      {"PearsonCorrelation", DataKind::Kline},
      {"BollingerBands", DataKind::Kline},
      {"MacdIndicator", DataKind::Kline},
      {"Vpin", DataKind::Trade},
      {"OrderBookImbalanceTop1", DataKind::Orderbook},
      {"QuotedSpread", DataKind::Orderbook},
      {"EffectiveSpread", DataKind::TradeQuote},
      {"KylesLambda", DataKind::TradeQuote},
      {"FundingRate", DataKind::Derivatives},
      {"OIPriceDivergence", DataKind::Derivatives},
      {"Trin", DataKind::CrossSection},
      {"AbsoluteBreadthIndex", DataKind::CrossSection},
      // The aliases and every other text are not in the table.
      {"Bollinger", std::nullopt},
      {"Macd", std::nullopt},
      {"sma", std::nullopt},
      {"SMA", std::nullopt},
      {"Sma ", std::nullopt},
      {"", std::nullopt},
      {"Nope", std::nullopt},
      {"Zzz", std::nullopt},
  };
  // A name matches only if its spelling and case are exact: aliases, a different case, a trailing
  // space and the empty string all give no kind.
  for (const auto& c : cases) EXPECT_EQ(indicator_input_kind(c.type), c.kind) << c.type;
}

TEST(FeedTable, DisplayAndJsonNames) {
  const struct {
    DataKind kind;
    std::string_view display, json;
  } cases[] = {
      {DataKind::Kline, "Kline", "kline"},
      {DataKind::Trade, "Trade", "trade"},
      {DataKind::Orderbook, "Orderbook", "orderbook"},
      {DataKind::TradeQuote, "TradeQuote", "trade_quote"},
      {DataKind::Derivatives, "Derivatives", "derivatives"},
      {DataKind::CrossSection, "CrossSection", "cross_section"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_name(c.kind), c.display);
    // JSON names are the lower-case, underscore-separated forms of the display names.
    EXPECT_EQ(json_name(c.kind), c.json);
  }
}

}  // namespace
}  // namespace velmor::backtest
