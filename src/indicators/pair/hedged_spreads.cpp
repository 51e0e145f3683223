/*
 * Three pair studies, each a thin update over one rolling store. BetaNeutralSpread feeds (x, y)
 * into PairMoments and reports x minus the fitted line. PairSpreadZScore regresses ln x on ln y,
 * then pushes the hedged log spread into a second series window and z-scores the newest spread
 * against it. DistanceSsd keeps raw pairs in a ring and sums the squared gaps of both paths
 * rebased to the oldest pair. Each returns none until its store is full.
 */
#include "indicators/pair/hedged_spreads.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/close/moment_statistics.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<BetaNeutralSpread, core::IndicatorError> BetaNeutralSpread::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "beta-neutral spread needs period >= 2"); !ok)
    return std::unexpected(ok.error());
  return BetaNeutralSpread(n);
}

std::optional<double> BetaNeutralSpread::update(const PairBar& b) {
  const double x = b.candle.close;
  const double y = b.reference;
  if (!moments_.push(x, y)) return std::nullopt;
  const HedgeLine line = hedge_line(moments_);
  return x - (y * line.hedge + line.intercept);
}

std::expected<PairSpreadZScore, core::IndicatorError> PairSpreadZScore::create(std::uint64_t beta_period,
                                                                               std::uint64_t z_period) {
  if (auto ok = check_min_period(beta_period, 2, "pair spread z-score needs beta_period >= 2"); !ok)
    return std::unexpected(ok.error());
  if (auto ok = check_min_period(z_period, 2, "pair spread z-score needs z_period >= 2"); !ok)
    return std::unexpected(ok.error());
  return PairSpreadZScore(beta_period, z_period);
}

// The beta window fills first, and the bar that fills it also gives the z window its first spread,
// hence the minus one: beta_period 20 and z_period 10 give 29 bars.
std::uint64_t PairSpreadZScore::warm_up() const noexcept {
  return core::sat_sub(core::sat_add(beta_.period(), z_.period()), 1);
}

std::optional<double> PairSpreadZScore::update(const PairBar& b) {
  // Pairs rejected by positive_pair reach neither window, so they do not count toward warm-up.
  if (!positive_pair(b)) return std::nullopt;
  const double lx = std::log(b.candle.close);
  const double ly = std::log(b.reference);
  if (!beta_.push(ly, lx)) return std::nullopt;
  // The core's first leg is ln y, so its var_x is the regressor's variance.
  const double v = beta_.var_x();
  // A flat ln y window gives beta 0, so the spread falls back to ln x alone.
  const double beta = v == 0.0 ? 0.0 : beta_.cov() / v;
  const double s = lx - ly * beta;
  if (!z_.push(s)) return std::nullopt;
  return moment_z_score(z_, s);
}

std::expected<DistanceSsd, core::IndicatorError> DistanceSsd::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "distance SSD needs period >= 2"); !ok) return std::unexpected(ok.error());
  return DistanceSsd(n);
}

std::optional<double> DistanceSsd::update(const PairBar& b) {
  window_.push(XY{b.candle.close, b.reference});
  if (!window_.full()) return std::nullopt;
  // Each value is divided by the oldest pair, so both paths start at 1 and the first term adds
  // nothing. For example, base (2, 4) and pair (3, 4) give 1.5 - 1 = 0.5, which adds 0.25.
  const XY base = window_.oldest();
  // A zero base has no path to rebase.
  if (base.x == 0.0 || base.y == 0.0) return 0.0;
  double sum = 0.0;
  window_.for_each([&](const XY& p) {
    const double d = p.x / base.x - p.y / base.y;
    sum = sum + d * d;
  });
  return sum;
}

}  // namespace velmor::indicators
