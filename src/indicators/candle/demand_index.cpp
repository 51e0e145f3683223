/*
 * Computes a signed demand index per candle. A volume window and a two-bar range window give the
 * means, and the move of the weighted price decides how hard the weaker side's volume share is
 * damped. Separate exponential averages of buying and selling pressure are then compared as a
 * percentage.
 */
#include "indicators/candle/demand_index.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

// Close counted twice with high and low, over four.
double weighted_price(double high, double low, double close) { return ((close + close) + (high + low)) * 0.25; }

}  // namespace

DemandIndex::DemandIndex(std::uint64_t n)
    : volumes_(n),
      ranges_(n),
      // Seed period 1: each average takes its first input as its value.
      buying_(1, 2.0 / (static_cast<double>(n) + 1.0)),
      selling_(1, 2.0 / (static_cast<double>(n) + 1.0)),
      n_(n),
      divisor_(static_cast<double>(n)) {}

std::expected<DemandIndex, core::IndicatorError> DemandIndex::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return DemandIndex(n);
}

std::optional<double> DemandIndex::update(const core::Candle& c) {
  volumes_.push_recovering(c.volume);
  const auto prev = prev_;
  prev_ = Prev{c.high, c.low, c.close};
  if (!prev) return std::nullopt;
  // The range spans both bars, so this window starts one candle after the volume window and
  // decides readiness.
  ranges_.push_recovering(std::max(c.high, prev->high) - std::min(c.low, prev->low));
  if (!ranges_.full()) return std::nullopt;
  const double mean_volume = volumes_.sum() / divisor_;
  const double mean_range = ranges_.sum() / divisor_;
  const double p = weighted_price(c.high, c.low, c.close);
  const double pp = weighted_price(prev->high, prev->low, prev->close);
  // Any zero mean or price repeats the last published value, which is 0 before the first.
  if (mean_volume == 0.0 || p == 0.0 || pp == 0.0 || mean_range == 0.0) return last_;
  const double ratio = (p - pp) / std::min(p, pp);
  const double k = (3.0 * p / mean_range) * std::fabs(ratio);
  const double damping = std::exp(core::nan_min(k, 88.0));
  const double q = c.volume / mean_volume;
  // A rising price damps selling and a falling one damps buying. An unchanged price gives k 0 and
  // damping exp(0) = 1, so both sides stay at q.
  const double buy_raw = ratio > 0.0 ? q : q / damping;
  const double sell_raw = ratio > 0.0 ? q / damping : q;
  // A non-finite pressure is used as it is but never enters its average.
  const double buy = std::isfinite(buy_raw) ? *buying_.update(buy_raw) : buy_raw;
  const double sell = std::isfinite(sell_raw) ? *selling_.update(sell_raw) : sell_raw;
  double out = 0.0;
  // Buy 2 and sell 1 give 50, buy 1 and sell 2 give -50, and equal sides give 0.
  if (buy > sell) out = (1.0 - sell / buy) * 100.0;
  else if (sell > buy) out = (1.0 - buy / sell) * -100.0;
  last_ = out;
  return out;
}

std::uint64_t DemandIndex::warm_up() const noexcept { return core::sat_add(n_, 1); }

}  // namespace velmor::indicators
