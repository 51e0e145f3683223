#pragma once
// The kind of market data an indicator consumes.
#include <cstdint>
#include <string_view>

namespace velmor::backtest {

enum class DataKind : std::uint8_t { Kline, Trade, Orderbook, TradeQuote, Derivatives, CrossSection };

// "Kline", "Trade", ... as messages print them.
constexpr std::string_view display_name(DataKind kind) {
  switch (kind) {
    case DataKind::Kline: return "Kline";
    case DataKind::Trade: return "Trade";
    case DataKind::Orderbook: return "Orderbook";
    case DataKind::TradeQuote: return "TradeQuote";
    case DataKind::Derivatives: return "Derivatives";
    case DataKind::CrossSection: return "CrossSection";
  }
  return "Kline";
}

// "kline", "trade", ... as a spec writes them.
constexpr std::string_view json_name(DataKind kind) {
  switch (kind) {
    case DataKind::Kline: return "kline";
    case DataKind::Trade: return "trade";
    case DataKind::Orderbook: return "orderbook";
    case DataKind::TradeQuote: return "trade_quote";
    case DataKind::Derivatives: return "derivatives";
    case DataKind::CrossSection: return "cross_section";
  }
  return "kline";
}

}  // namespace velmor::backtest
