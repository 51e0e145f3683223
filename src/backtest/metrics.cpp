/*
 * Turns a finished equity curve and its closed trades into the summary figures. Sharpe and Sortino
 * come from per-bar returns between successive equity points. Max drawdown is the largest
 * percentage fall from the running peak, and Calmar divides the total return by it. Win rate and
 * profit factor are computed from trade pnl.
 */
#include "backtest/metrics.hpp"

#include <cmath>
#include <limits>

#include "core/numeric.hpp"

namespace velmor::backtest {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Per-bar return of point k (k >= 1); a zero previous equity gives 0.
double bar_return(std::span<const EquityPoint> e, std::size_t k) {
  const double prev = e[k - 1].equity;
  // A previous equity within core::EPS of zero would make the ratio blow up, so that bar counts as
  // a flat return.
  if (std::fabs(prev) < core::EPS) return 0.0;
  return e[k].equity / prev - 1.0;
}

struct ReturnStats {
  double sharpe = 0.0;
  double sortino = 0.0;
};

ReturnStats return_stats(std::span<const EquityPoint> e) {
  // With one point there is no return, so both ratios stay 0.
  if (e.size() < 2) return {};
  const auto n = static_cast<double>(e.size() - 1);
  double sum = -0.0;
  double down = -0.0;
  for (std::size_t k = 1; k < e.size(); ++k) {
    const double r = bar_return(e, k);
    sum = sum + r;
    const double neg = core::nan_min(r, 0.0);
    down = down + neg * neg;
  }
  const double mean = sum / n;
  double sq = -0.0;
  for (std::size_t k = 1; k < e.size(); ++k) {
    const double d = bar_return(e, k) - mean;
    sq = sq + d * d;
  }
  const double sd = std::sqrt(sq / n);
  const double dd = std::sqrt(down / n);
  ReturnStats s;
  // Returns 0.02 and -0.02 give mean 0 and sd 0.02, so Sharpe is 0. A flat curve has sd 0, which
  // is mapped to 0 rather than dividing.
  s.sharpe = std::fabs(sd) < core::EPS ? 0.0 : mean / sd;
  s.sortino = std::fabs(dd) < core::EPS ? 0.0 : (sum / n) / dd;
  return s;
}

double max_drawdown(std::span<const EquityPoint> e) {
  double peak = -kInf;
  double worst = 0.0;
  for (const auto& p : e) {
    peak = core::nan_max(p.equity, peak);
    // Drawdown is measured only once some peak is positive, so a curve that never rises above zero
    // reports 0.
    if (peak > 0.0) {
      // Peak 120 followed by equity 90 gives (120 - 90) / 120 * 100 = 25.
      const double d = (peak - p.equity) / peak * 100.0;
      if (d > worst) worst = d;
    }
  }
  return worst;
}

}  // namespace

Metrics compute_metrics(std::span<const EquityPoint> equity, std::span<const TradeRecord> trades,
                        double initial_capital) {
  Metrics m;
  const auto rs = return_stats(equity);
  m.sharpe = rs.sharpe;
  m.sortino = rs.sortino;
  m.max_drawdown = max_drawdown(equity);
  if (!equity.empty()) m.pnl = equity.back().equity - initial_capital;
  m.return_pct = std::fabs(initial_capital) < core::EPS ? 0.0 : m.pnl / initial_capital * 100.0;
  if (std::fabs(m.max_drawdown) < core::EPS) {
    // With no drawdown, a positive return makes Calmar infinite and any other return makes it 0.
    m.calmar = m.return_pct > 0.0 ? kInf : 0.0;
  } else {
    m.calmar = m.return_pct / m.max_drawdown;
  }

  std::uint64_t wins = 0;
  double profit = -0.0;
  double loss = -0.0;
  for (const auto& t : trades) {
    if (t.pnl > 0.0) {
      ++wins;
      profit = profit + t.pnl;
    } else if (t.pnl < 0.0) {
      loss = loss - t.pnl;
    }
  }
  m.num_trades = trades.size();
  m.win_rate = trades.empty() ? 0.0 : static_cast<double>(wins) / static_cast<double>(m.num_trades) * 100.0;
  if (std::fabs(loss) < core::EPS) {
    // With no losing trades, any profit makes the factor infinite, and otherwise it is 0.
    m.profit_factor = profit > 0.0 ? kInf : 0.0;
  } else {
    m.profit_factor = profit / loss;
  }
  return m;
}

}  // namespace velmor::backtest
