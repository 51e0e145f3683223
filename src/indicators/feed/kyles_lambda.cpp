#include "indicators/feed/kyles_lambda.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/feed/trade_flow.hpp"

namespace velmor::indicators {

std::optional<double> reference_mid(const TradesBookBar& bar) {
  const double m = bar.book != nullptr
                       ? core::overflow_safe_midpoint(bar.book->bids.front().price, bar.book->asks.front().price)
                       : bar.candle.close;
  if (!(std::isfinite(m) && m > 0.0)) return std::nullopt;
  return m;
}

double trade_direction(const core::TradePrint& p) { return is_sell(p) ? -1.0 : 1.0; }

std::optional<double> KylesLambda::update(const TradesBookBar& bar) {
  const auto m = reference_mid(bar);
  if (!m) return std::nullopt;
  bool full = moments_.full();
  for (const auto& p : bar.trades) {
    if (!prev_mid_) {
      prev_mid_ = *m;
      continue;
    }
    const double y = *m - *prev_mid_;
    prev_mid_ = *m;
    full = moments_.push(y, is_sell(p) ? -p.size : p.size);
  }
  if (!full) return std::nullopt;
  // The regression is read once, after the bar's last print.
  return moments_.beta();
}

std::optional<double> RealizedSpread::update(const TradesBookBar& bar) {
  const auto m = reference_mid(bar);
  if (!m) return std::nullopt;
  std::optional<Trade> gone;
  for (const auto& p : bar.trades) gone = trades_.push({trade_direction(p), p.price, *m});
  // Once the window is full every print pushes one out, the last print's
  // included; before that no print of the bar has a value.
  if (!gone) return std::nullopt;
  return (((gone->price - *m) * (gone->direction + gone->direction)) / gone->mid) * 10000.0;
}

std::optional<double> EffectiveSpread::update(const TradesBookBar& bar) const {
  const auto m = reference_mid(bar);
  if (!m) return std::nullopt;
  const auto& p = bar.trades.back();
  return (((p.price - *m) * (2.0 * trade_direction(p))) / *m) * 10000.0;
}

}  // namespace velmor::indicators
