#pragma once
// Market-data records: one bar of prices and the optional per-bar feeds.
#include <cstdint>
#include <expected>
#include <vector>

namespace velmor::core {

struct IndicatorError;

struct Candle {
  std::int64_t time = 0;
  double open = 0.0;
  double high = 0.0;
  double low = 0.0;
  double close = 0.0;
  double volume = 0.0;
};

enum class Side : std::uint8_t { Buy, Sell };

struct TradePrint {
  double price = 0.0;
  double size = 0.0;
  Side side = Side::Buy;
  std::int64_t timestamp = 0;
};

struct Level {
  double price = 0.0;
  double size = 0.0;
};

struct OrderBook {
  std::vector<Level> bids;  // best (highest) first
  std::vector<Level> asks;  // best (lowest) first
};

struct DerivativesTick {
  double funding_rate = 0.0;
  double mark_price = 0.0;
  double index_price = 0.0;
  double futures_price = 0.0;
  double open_interest = 0.0;
  double long_size = 0.0;
  double short_size = 0.0;
  double taker_buy_volume = 0.0;
  double taker_sell_volume = 0.0;
  double long_liquidation = 0.0;
  double short_liquidation = 0.0;
  std::int64_t timestamp = 0;
};

struct CrossSectionMember {
  double change = 0.0;
  double volume = 0.0;
  bool new_high = false;
  bool new_low = false;
  bool above_ma = false;        // no JSON key fills it
  bool bullish_signal = false;  // no JSON key fills it
};

struct CrossSection {
  std::vector<CrossSectionMember> members;
  std::int64_t timestamp = 0;
};

// Whether a candle passes the record rules, without the reason: the check
// every candle-fed indicator runs per bar, so it stays inline and short.
// x - x is 0 exactly when x is finite (NaN otherwise), so one sum tests all
// five fields. Agrees with validate(c) on every candle.
inline bool candle_ok(const Candle& c) noexcept {
  const double finite = (((c.open - c.open) + (c.high - c.high)) + ((c.low - c.low) + (c.close - c.close))) +
                        (c.volume - c.volume);
  return finite == 0.0 && c.volume >= 0.0 && c.high >= c.low && c.open <= c.high && c.close <= c.high &&
         c.low <= c.open && c.low <= c.close;
}

// Record rules: the first violation, or success. Defined in validate.cpp.
std::expected<void, IndicatorError> validate(const Candle& c);
std::expected<void, IndicatorError> validate(const TradePrint& t);
std::expected<void, IndicatorError> validate(const Level& l);
std::expected<void, IndicatorError> validate(const OrderBook& b);
std::expected<void, IndicatorError> validate(const DerivativesTick& d);
std::expected<void, IndicatorError> validate(const CrossSection& s);

}  // namespace velmor::core
