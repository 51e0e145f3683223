// Record rules. Each returns the first violation; the texts are static, so a
// failing check allocates nothing. Candle validation runs per bar per
// candle-fed indicator, so the checks stay branch-light.
#include <cmath>
#include <limits>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::core {
namespace {

// Bound for the range helpers: v < INF rejects +inf and NaN, while the lower comparison rejects
// -inf.
constexpr double INF = std::numeric_limits<double>::infinity();

// Finite and strictly above zero; NaN fails both comparisons.
constexpr bool positive(double v) { return v > 0.0 && v < INF; }
// Finite and not below zero; -0.0 passes.
constexpr bool non_negative(double v) { return v >= 0.0 && v < INF; }

using Result = std::expected<void, IndicatorError>;

// Shared by validate(Level) and each level of validate(OrderBook), so both report order-book
// errors; price is checked before size.
Result level_rule(const Level& l) {
  if (!positive(l.price))
    return std::unexpected(IndicatorError::invalid_order_book("level price must be finite and positive"));
  if (!non_negative(l.size)) {
    return std::unexpected(IndicatorError::invalid_order_book("level size must be finite and non-negative"));
  }
  return {};
}

}  // namespace

// Checks run in a fixed order and only the first failure is reported, so a NaN close with negative
// volume names finiteness alone.
Result validate(const Candle& c) {
  if (!(std::isfinite(c.open) && std::isfinite(c.high) && std::isfinite(c.low) && std::isfinite(c.close))) {
    return std::unexpected(IndicatorError::invalid_candle("open, high, low, close must all be finite"));
  }
  // Finiteness comes before the sign, so -inf volume gets the finiteness text.
  if (!std::isfinite(c.volume)) return std::unexpected(IndicatorError::invalid_candle("volume must be finite"));
  if (c.volume < 0.0) return std::unexpected(IndicatorError::invalid_candle("volume must be non-negative"));
  if (c.high < c.low) return std::unexpected(IndicatorError::invalid_candle("high must be >= low"));
  // With high >= low known, these keep open and close within [low, high]; open 5, high 4, low 3
  // fails here.
  if (c.open > c.high || c.close > c.high) {
    return std::unexpected(IndicatorError::invalid_candle("high must be >= open and >= close"));
  }
  if (c.low > c.open || c.low > c.close) {
    return std::unexpected(IndicatorError::invalid_candle("low must be <= open and <= close"));
  }
  return {};
}

// The side and timestamp are not checked; a zero size passes.
Result validate(const TradePrint& t) {
  if (!positive(t.price))
    return std::unexpected(IndicatorError::invalid_trade("trade price must be finite and positive"));
  if (!non_negative(t.size)) {
    return std::unexpected(IndicatorError::invalid_trade("trade size must be finite and non-negative"));
  }
  return {};
}

Result validate(const Level& l) { return level_rule(l); }

// Levels are checked before the shape rules, so a bad ask is reported ahead of an empty bid side.
Result validate(const OrderBook& b) {
  for (const Level& l : b.bids) {
    if (auto r = level_rule(l); !r) return r;
  }
  for (const Level& l : b.asks) {
    if (auto r = level_rule(l); !r) return r;
  }
  // Both sides are known non-empty before front() is read below.
  if (b.bids.empty() || b.asks.empty()) {
    return std::unexpected(IndicatorError::invalid_order_book("order book must have at least one bid and one ask"));
  }
  // Equal neighbours fail too: bids 101 then 101 are not strictly descending.
  for (std::size_t i = 1; i < b.bids.size(); ++i) {
    if (b.bids[i].price >= b.bids[i - 1].price) {
      return std::unexpected(IndicatorError::invalid_order_book("bids must be strictly descending in price"));
    }
  }
  for (std::size_t i = 1; i < b.asks.size(); ++i) {
    if (b.asks[i - 1].price >= b.asks[i].price) {
      return std::unexpected(IndicatorError::invalid_order_book("asks must be strictly ascending in price"));
    }
  }
  // Only the best prices are compared, as each side is already sorted; best bid 100 against best
  // ask 100 counts as crossed.
  if (b.bids.front().price >= b.asks.front().price) {
    return std::unexpected(IndicatorError::invalid_order_book("order book must be uncrossed (best_bid < best_ask)"));
  }
  return {};
}

// Funding rate may be any finite sign; the timestamp is not checked.
Result validate(const DerivativesTick& d) {
  if (!std::isfinite(d.funding_rate)) {
    return std::unexpected(IndicatorError::invalid_derivatives_tick("funding_rate must be finite"));
  }
  if (!(positive(d.mark_price) && positive(d.index_price) && positive(d.futures_price))) {
    return std::unexpected(IndicatorError::invalid_derivatives_tick(
        "mark_price, index_price and futures_price must be finite and positive"));
  }
  // One message covers all seven quantities, without naming which failed.
  if (!(non_negative(d.open_interest) && non_negative(d.long_size) && non_negative(d.short_size) &&
        non_negative(d.taker_buy_volume) && non_negative(d.taker_sell_volume) && non_negative(d.long_liquidation) &&
        non_negative(d.short_liquidation))) {
    return std::unexpected(IndicatorError::invalid_derivatives_tick(
        "open interest, sizes, volumes and liquidations must be finite and non-negative"));
  }
  return {};
}

// An empty section fails before any member is read; the member flags are not checked.
Result validate(const CrossSection& s) {
  if (s.members.empty()) {
    return std::unexpected(IndicatorError::invalid_cross_section("cross-section must contain at least one member"));
  }
  for (const CrossSectionMember& m : s.members) {
    if (!std::isfinite(m.change)) {
      return std::unexpected(IndicatorError::invalid_cross_section("member change must be finite"));
    }
    if (!non_negative(m.volume)) {
      return std::unexpected(IndicatorError::invalid_cross_section("member volume must be finite and non-negative"));
    }
  }
  return {};
}

}  // namespace velmor::core
