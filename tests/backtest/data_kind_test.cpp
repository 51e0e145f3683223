// The kind of data each indicator name consumes, as the feed check reads it
// from the catalogue.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "backtest/data_kind.hpp"
#include "backtest/validate.hpp"

namespace velmor::backtest {
namespace data_kind_test {

TEST(IndicatorInputKind, Lookups) {
  // Lookups are exact text matches, so case, trailing spaces and alias names all give no kind.
  const struct {
    std::string_view type;
    std::optional<DataKind> kind;
  } cases[] = {
      {"Sma", DataKind::Kline},
      {"AbandonedBaby", DataKind::Kline},
      {"Zlema", DataKind::Kline},
      {"Rocr100", DataKind::Kline},
      {"PearsonCorrelation", DataKind::Kline},  // pair-fed: the candles carry the reference
      {"Beta", DataKind::Kline},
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
      // The aliases and every other text have none.
      {"Bollinger", std::nullopt},
      {"Macd", std::nullopt},
      {"sma", std::nullopt},
      {"SMA", std::nullopt},
      {"Sma ", std::nullopt},
      {"", std::nullopt},
      {"Nope", std::nullopt},
      {"Zzz", std::nullopt},
  };
  // The failing type name is printed with each mismatch.
  for (const auto& c : cases) EXPECT_EQ(indicator_input_kind(c.type), c.kind) << c.type;
}

TEST(DataKind, DisplayAndJsonNames) {
  // Each kind has a display name and a JSON name.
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
  // The display name matches the enumerator, and the JSON name is its lower-case,
  // underscore-separated form.
  for (const auto& c : cases) {
    EXPECT_EQ(display_name(c.kind), c.display);
    EXPECT_EQ(json_name(c.kind), c.json);
  }
}

}  // namespace
}  // namespace velmor::backtest
