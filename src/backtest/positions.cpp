/*
 * Holds the per-fill arithmetic of a run. slippage_fraction prices a fill against the bar or its
 * book. entry_size turns a sizing rule into a quantity at fill price f, and the VolTarget case
 * takes realised_volatility over the history window. apply_caps then bounds that quantity's
 * notional by leverage and position limits. collect_valid_trades filters a bar's trade prints.
 */
#include "backtest/positions.hpp"

#include <cmath>

#include "core/indicator.hpp"
#include "core/numeric.hpp"

namespace velmor::backtest {

double slippage_fraction(const Slippage& s, const core::Candle& candle, const core::OrderBook* book, double q) {
  switch (s.kind) {
    case Slippage::Kind::FixedBps:
      // Basis points become a fraction, so 5 bps gives 0.0005.
      return s.value / 10000.0;
    case Slippage::Kind::Spread: {
      if (book == nullptr || book->bids.empty() || book->asks.empty()) return 0.0;
      const double bid = book->bids.front().price;
      const double ask = book->asks.front().price;
      const double mid = core::overflow_safe_midpoint(bid, ask);
      // Half the spread over the mid: bid 99 and ask 101 give 1 / 100 = 0.01.
      return mid > 0.0 ? ((ask - bid) * 0.5) / mid : 0.0;
    }
    case Slippage::Kind::VolumeImpact:
      // The fill's share of bar volume times s; a bar with no volume adds no slippage.
      return candle.volume > 0.0 ? s.value * q / candle.volume : 0.0;
  }
  return 0.0;
}

std::optional<double> realised_volatility(const History& window, std::uint32_t lookback) {
  // Needs the whole lookback in the window; lookback 2 yields one return.
  if (lookback < 2 || window.size() < lookback) return std::nullopt;
  const std::size_t first = window.size() - lookback;
  auto ret = [&](std::size_t k, double& r) {
    const double c0 = window.candle(first + k).close;
    // Negating the test also rejects a NaN close, since NaN compares false; that return is skipped
    // and drops out of n.
    if (!(std::fabs(c0) > core::EPS)) return false;
    r = (window.candle(first + k + 1).close - c0) / c0;
    return true;
  };
  double sum = -0.0;
  std::size_t n = 0;
  for (std::size_t k = 0; k + 1 < lookback; ++k) {
    double r = 0.0;
    if (ret(k, r)) {
      sum = sum + r;
      ++n;
    }
  }
  if (n == 0) return std::nullopt;
  const double count = static_cast<double>(n);
  const double mean = sum / count;
  double sq = -0.0;
  for (std::size_t k = 0; k + 1 < lookback; ++k) {
    double r = 0.0;
    if (ret(k, r)) sq = sq + (r - mean) * (r - mean);
  }
  const double var = sq / count;
  // A zero or NaN variance cannot scale a size, so it is reported as none.
  if (!(var > 0.0)) return std::nullopt;
  return std::sqrt(var);
}

std::expected<std::optional<double>, core::BacktestError> entry_size(const Sizing& sizing, const Risk& risk,
                                                                     double cash, double f, const History& window) {
  const double s = sizing.value;
  switch (sizing.kind) {
    case Sizing::Kind::FixedFraction:
      // A fraction s of cash as notional, divided by the price to give a quantity.
      return s * cash / f;
    case Sizing::Kind::FixedQty:
      return s;
    case Sizing::Kind::FixedCash:
      return s / f;
    case Sizing::Kind::VolTarget: {
      const auto vol = realised_volatility(window, sizing.lookback);
      if (!vol) return std::optional<double>{};
      return s * cash / *vol / f;
    }
    case Sizing::Kind::RiskPerTrade: {
      if (!risk.stop_loss_pct) {
        return std::unexpected(core::BacktestError::invalid_spec("risk_per_trade sizing requires risk.stop_loss_pct"));
      }
      const double stop = *risk.stop_loss_pct;
      if (stop <= 0.0) return std::optional<double>{};
      // Percent risk over percent stop: cash 10000, s 1, stop 2 and f 50 give 100 / 1 = 100 units,
      // each losing 1 at the stop.
      return (cash * s / 100.0) / (stop * f / 100.0);
    }
  }
  return std::optional<double>{};
}

double apply_caps(const Risk& risk, double cash, double z, double f) {
  // Without max_leverage the notional is capped at cash itself.
  double cap = risk.max_leverage ? *risk.max_leverage * cash : cash;
  if (risk.max_position_pct) cap = core::nan_min(cap, *risk.max_position_pct * cash / 100.0);
  // Caps notional, then converts it back to quantity: cash 1000 with max_position_pct 10 caps at
  // 100, so 5 units at f 50 become 2.
  return core::nan_min(z * f, cap) / f;
}

void collect_valid_trades(std::span<const core::TradePrint> in, std::vector<core::TradePrint>& out) {
  out.clear();
  for (const auto& t : in) {
    if (core::validate(t)) out.push_back(t);
  }
}

}  // namespace velmor::backtest
