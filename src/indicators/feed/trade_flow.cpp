/*
 * Per-print window states for the trade-flow types: each push takes one print, updates running
 * totals by adding the newcomer and taking out the print that leaves, and answers only once the
 * window holds n prints.
 */
#include "indicators/feed/trade_flow.hpp"

#include <cmath>

namespace velmor::indicators {

std::optional<double> TradeImbalance::push(const core::TradePrint& p) {
  const double b = is_sell(p) ? 0.0 : p.size;
  const double s = is_sell(p) ? p.size : 0.0;
  buy_sum_ = buy_sum_ + b;
  sell_sum_ = sell_sum_ + s;
  if (const auto old = held_.push({b, s})) {
    buy_sum_ = buy_sum_ - old->first;
    sell_sum_ = sell_sum_ - old->second;
  }
  // An overflowing size must not poison its sum once it has left.
  recount_recovering(held_, buy_due_, sell_due_, buy_sum_, sell_sum_, [](double& buys, double& sells, const auto& v) {
    buys = buys + v.first;
    sells = sells + v.second;
  });
  if (!held_.full()) return std::nullopt;
  // Three prints of buy 2, buy 1 and sell 1 give (3 - 1) / 4 = 0.5, and no size at all reads as 0.
  const double total = sell_sum_ + buy_sum_;
  return total > 0.0 ? (buy_sum_ - sell_sum_) / total : 0.0;
}

std::expected<TradeSignAutocorrelation, core::IndicatorError> TradeSignAutocorrelation::create(std::uint64_t window) {
  // A window below 2 is refused before the upper bound is checked.
  if (window < 2) return std::unexpected(core::IndicatorError::invalid_period("trade-sign autocorrelation needs period >= 2"));
  if (window > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return TradeSignAutocorrelation(window);
}

std::optional<double> TradeSignAutocorrelation::push(const core::TradePrint& p) {
  const double sign = is_sell(p) ? -1.0 : 1.0;
  // The oldest pair leaves with the oldest sign; the newest pair joins.
  if (signs_.full()) products_ -= signs_.oldest() == signs_.at(1) ? 1 : -1;
  if (!signs_.empty()) products_ += signs_.newest() == sign ? 1 : -1;
  signs_.push(sign);
  if (!signs_.full()) return std::nullopt;
  // n signs hold n - 1 products: signs +, +, - give +1 and -1, so 0 / 2 = 0.
  return static_cast<double>(products_) / (static_cast<double>(signs_.capacity()) - 1.0);
}

std::optional<double> Pin::push(const core::TradePrint& p) {
  const bool buy = !is_sell(p);
  // A leaving flag of 1 was a counted buy.
  if (const auto old = flags_.push(buy ? 1.0 : 0.0); old && *old == 1.0) --buys_;
  if (buy) ++buys_;
  if (!flags_.full()) return std::nullopt;
  const double b = static_cast<double>(buys_);
  const double n = static_cast<double>(flags_.capacity());
  // (b - n) + b is 2b - n, buys less sells: n = 4 with 3 buys gives |6 - 4| / 4 = 0.5.
  return std::fabs((b - n) + b) / n;
}

}  // namespace velmor::indicators
