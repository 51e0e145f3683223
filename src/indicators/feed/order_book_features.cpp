/*
 * Reduces an order book to single numbers: per-side depth sums give the imbalance, and per-side
 * least-squares slopes of cumulative size over distance from the mid, averaged, give the depth
 * slope.
 */
#include "indicators/feed/order_book_features.hpp"

#include <cstddef>

namespace velmor::indicators {

namespace {

double side_depth(std::span<const core::Level> side, std::uint64_t levels) {
  // Clamping to the side's length lets UINT64_MAX mean every level.
  const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(levels, side.size()));
  double s = -0.0;
  for (std::size_t i = 0; i < k; ++i) s = s + side[i].size;
  return s;
}

// Least-squares slope of cumulative size against distance from the mid;
// 0 for a side whose distances do not spread.
double side_slope(std::span<const core::Level> side, double mid, bool bids) {
  const double n = static_cast<double>(side.size());
  double sum_x = 0.0, sum_y = 0.0, sum_xx = 0.0, sum_xy = 0.0, y = 0.0;
  for (const auto& l : side) {
    // Distance grows away from the mid on either side, and y is the depth out to this level.
    const double x = bids ? mid - l.price : l.price - mid;
    y = y + l.size;
    sum_x = sum_x + x;
    sum_y = sum_y + y;
    sum_xx = sum_xx + x * x;
    sum_xy = sum_xy + x * y;
  }
  // Bids at distances 1 and 2 with sizes 2 and 3 give y of 2 and 5, den 2 * 5 - 9 = 1 and slope (2
  // * 12 - 3 * 7) / 1 = 3.
  const double den = n * sum_xx - sum_x * sum_x;
  if (den == 0.0) return 0.0;
  return (n * sum_xy - sum_x * sum_y) / den;
}

}  // namespace

double depth_imbalance(const core::OrderBook& book, std::uint64_t levels) {
  const double b = side_depth(book.bids, levels);
  const double a = side_depth(book.asks, levels);
  const double total = b + a;
  return total > 0.0 ? (b - a) / total : 0.0;
}

double book_rules::DepthSlope::value(const core::OrderBook& b) {
  const double mid = core::overflow_safe_midpoint(b.bids.front().price, b.asks.front().price);
  if (b.bids.size() == 1 || b.asks.size() == 1) return 0.0;
  return core::overflow_safe_midpoint(side_slope(b.bids, mid, true), side_slope(b.asks, mid, false));
}

}  // namespace velmor::indicators
