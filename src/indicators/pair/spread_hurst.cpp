/*
 * Mean-reversion measures of the spread close minus reference, each recomputed from a full window
 * of spreads. spread_step_slope regresses the next spread, or the next change, on the current
 * spread. SpreadAr1Coefficient returns that slope directly, and OuHalfLife turns the change slope
 * into a half-life. SpreadHurst fits log mean squared difference against log lag for lags 1 to
 * n/4.
 */
#include "indicators/pair/spread_hurst.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

double spread_step_slope(const RingWindow& w, bool changes) {
  // There are m = size - 1 consecutive pairs. create guarantees size ≥ 3, so m ≥ 2.
  const std::size_t m = w.size() - 1;
  const double mf = static_cast<double>(m);
  auto b_at = [&](std::size_t i) { return changes ? w.at(i + 1) - w.at(i) : w.at(i + 1); };
  double sa = 0.0, sb = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    sa = sa + w.at(i);
    sb = sb + b_at(i);
  }
  const double mean_a = sa / mf;
  const double mean_b = sb / mf;
  double saa = 0.0, sab = 0.0;
  for (std::size_t i = 0; i < m; ++i) {
    const double da = w.at(i) - mean_a;
    saa = saa + da * da;
    sab = sab + da * (b_at(i) - mean_b);
  }
  const double var = core::nan_max(saa / mf, 0.0);
  // Written as !(var > 0.0) so a NaN variance also gives 0.
  if (!(var > 0.0)) return 0.0;
  return (sab / mf) / var;
}

std::expected<SpreadAr1Coefficient, core::IndicatorError> SpreadAr1Coefficient::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 3, "AR(1) spread coefficient needs period >= 3"); !ok)
    return std::unexpected(ok.error());
  return SpreadAr1Coefficient(n);
}

std::optional<double> SpreadAr1Coefficient::update(const PairBar& b) {
  window_.push(b.candle.close - b.reference);
  if (!window_.full()) return std::nullopt;
  // Regressing s_(i+1) on s_i gives the AR(1) coefficient.
  return spread_step_slope(window_, false);
}

std::expected<OuHalfLife, core::IndicatorError> OuHalfLife::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 3, "OU half-life needs period >= 3"); !ok) return std::unexpected(ok.error());
  return OuHalfLife(n);
}

std::optional<double> OuHalfLife::update(const PairBar& b) {
  window_.push(b.candle.close - b.reference);
  if (!window_.full()) return std::nullopt;
  const double slope = spread_step_slope(window_, true);
  // No reversion, no half-life.
  if (slope >= 0.0) return 0.0;
  // The half-life is ln 2 / -slope. For example, a slope of -0.1 gives about 6.93 bars.
  return -0.6931471805599453 / slope;
}

std::expected<SpreadHurst, core::IndicatorError> SpreadHurst::create(std::uint64_t n) {
  // A period of at least 8 makes max_lag_ = n / 4 at least 2, so at least two lags are tried.
  if (auto ok = check_min_period(n, 8, "spread Hurst needs period >= 8"); !ok) return std::unexpected(ok.error());
  return SpreadHurst(n);
}

std::optional<double> SpreadHurst::update(const PairBar& b) {
  window_.push(b.candle.close - b.reference);
  if (!window_.full()) return std::nullopt;
  scratch_.clear();
  window_.for_each([&](double s) { scratch_.push_back(s); });
  log_lags_.clear();
  log_msd_.clear();
  const std::size_t n = scratch_.size();
  for (std::size_t tau = 1; tau <= max_lag_; ++tau) {
    double sum = 0.0;
    for (std::size_t i = 0; i + tau < n; ++i) {
      const double d = scratch_[i + tau] - scratch_[i];
      sum = sum + d * d;
    }
    // Lag tau has n - tau differences. For example, n = 16 and tau = 4 averages 12 squared
    // differences.
    const double msd = sum / static_cast<double>(n - tau);
    // A zero or NaN MSD has no log, so that lag is dropped. Fewer than two lags left gives the
    // neutral 0.5.
    if (!(msd > 0.0)) continue;
    log_lags_.push_back(std::log(static_cast<double>(tau)));
    log_msd_.push_back(std::log(msd));
  }
  const std::size_t k = log_lags_.size();
  if (k < 2) return 0.5;
  const double kf = static_cast<double>(k);
  double su = 0.0, sw = 0.0;
  for (std::size_t i = 0; i < k; ++i) {
    su = su + log_lags_[i];
    sw = sw + log_msd_[i];
  }
  const double mean_u = su / kf;
  const double mean_w = sw / kf;
  double suw = 0.0, suu = 0.0;
  for (std::size_t i = 0; i < k; ++i) {
    const double du = log_lags_[i] - mean_u;
    suw = suw + du * (log_msd_[i] - mean_w);
    suu = suu + du * du;
  }
  // The mean squared difference grows like tau^(2H).
  const double h = (suw / suu) * 0.5;
  // The slope is halved to get H, then clamped into [0, 1].
  return core::nan_min(1.0, core::nan_max(0.0, h));
}

}  // namespace velmor::indicators
