#pragma once
// Features of the bar's order book: depth imbalances, the quoted spread,
// the microprice and the slope of cumulative depth. The windowed
// order-flow imbalance lives in order_flow_imbalance.hpp.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// (B - A) / (B + A) over the first `levels` levels of each side (fewer when
// a side is shorter), sizes summed best first from -0; 0 without depth.
double depth_imbalance(const core::OrderBook& book, std::uint64_t levels);

// A feature of the current book alone: Rule::value(book).
template <class Rule>
class BookFeature {
 public:
  static std::expected<BookFeature, core::IndicatorError> create() { return BookFeature(); }
  std::optional<double> update(const BookBar& bar) const { return Rule::value(bar.book); }
  std::uint64_t warm_up() const noexcept { return 1; }
};

namespace book_rules {

struct ImbalanceTop1 {
  static double value(const core::OrderBook& b) { return depth_imbalance(b, 1); }
};
struct ImbalanceFull {
  static double value(const core::OrderBook& b) { return depth_imbalance(b, UINT64_MAX); }
};
// The spread in basis points of the mid.
struct QuotedSpread {
  static double value(const core::OrderBook& b) {
    const double bid = b.bids.front().price;
    const double ask = b.asks.front().price;
    return ((ask - bid) / core::overflow_safe_midpoint(bid, ask)) * 10000.0;
  }
};
// The best quotes weighted by the opposite side's size.
struct Microprice {
  static double value(const core::OrderBook& b) {
    const auto& bid = b.bids.front();
    const auto& ask = b.asks.front();
    const double total = bid.size + ask.size;
    if (total > 0.0) return (bid.size * ask.price + bid.price * ask.size) / total;
    return core::overflow_safe_midpoint(bid.price, ask.price);
  }
};
struct DepthSlope {
  static double value(const core::OrderBook& b);
};

}  // namespace book_rules

using OrderBookImbalanceTop1 = BookFeature<book_rules::ImbalanceTop1>;
using OrderBookImbalanceFull = BookFeature<book_rules::ImbalanceFull>;
using QuotedSpread = BookFeature<book_rules::QuotedSpread>;
using Microprice = BookFeature<book_rules::Microprice>;
using DepthSlope = BookFeature<book_rules::DepthSlope>;

class OrderBookImbalanceTopN {
 public:
  static std::expected<OrderBookImbalanceTopN, core::IndicatorError> create(std::uint64_t depth) {
    if (auto ok = check_period(depth); !ok) return std::unexpected(ok.error());
    return OrderBookImbalanceTopN(depth);
  }
  std::optional<double> update(const BookBar& bar) const { return depth_imbalance(bar.book, depth_); }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit OrderBookImbalanceTopN(std::uint64_t depth) : depth_(depth) {}
  std::uint64_t depth_;
};

}  // namespace velmor::indicators
