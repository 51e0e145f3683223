/*
 * Rolling lead-lag search between closes and reference closes. Two rings hold window + 2 * max_lag
 * values each. On every full bar they are copied oldest first into xs_ and ys_. A fixed close
 * segment starting at max_lag is then correlated with reference segments starting anywhere from 0
 * to 2 * max_lag, and the correlation of largest magnitude is kept.
 */
#include "indicators/pair/lead_lag_cross_correlation.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

// For example, window 10 and max_lag 3 hold 16 values per series.
LeadLagCrossCorrelation::LeadLagCrossCorrelation(std::uint64_t window, std::uint64_t max_lag)
    : closes_(core::sat_add(window, core::sat_mul(max_lag, 2))),
      references_(core::sat_add(window, core::sat_mul(max_lag, 2))),
      window_(window),
      max_lag_(max_lag) {}

std::expected<LeadLagCrossCorrelation, core::IndicatorError> LeadLagCrossCorrelation::create(std::uint64_t window,
                                                                                            std::uint64_t max_lag) {
  if (auto ok = check_min_period(window, 2, "lead-lag cross-correlation needs window >= 2"); !ok)
    return std::unexpected(ok.error());
  if (auto ok = check_min_period(max_lag, 1, "lead-lag cross-correlation needs max_lag >= 1"); !ok)
    return std::unexpected(ok.error());
  return LeadLagCrossCorrelation(window, max_lag);
}

// Requires a + window and b + window to be at most the held count. update keeps this, since no
// offset goes past 2 * max_lag.
double LeadLagCrossCorrelation::correlation_at_lag(std::size_t a, std::size_t b) const {
  const std::size_t n = window_;
  const double w = static_cast<double>(n);
  const double* u = xs_.data() + a;
  const double* v = ys_.data() + b;
  double su = 0.0, sv = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    su = su + u[i];
    sv = sv + v[i];
  }
  const double mean_u = su / w;
  const double mean_v = sv / w;
  double svv = 0.0, suv = 0.0, suu = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dv = v[i] - mean_v;
    const double du = u[i] - mean_u;
    svv = svv + dv * dv;
    suv = suv + dv * du;
    suu = suu + du * du;
  }
  const double var_v = core::nan_max(svv / w, 0.0);
  const double var_u = core::nan_max(suu / w, 0.0);
  const double p = var_u * var_v;
  // A flat segment on either side gives a zero product, and its correlation is reported as 0
  // instead of NaN.
  if (p == 0.0) return 0.0;
  const double r = (suv / w) / std::sqrt(p);
  // Clamped because rounding can push the ratio just past ±1.
  if (r < -1.0) return -1.0;
  if (r > 1.0) return 1.0;
  return r;
}

std::optional<double> LeadLagCrossCorrelation::update(const PairBar& b, std::span<double, 1> out) {
  closes_.push(b.candle.close);
  references_.push(b.reference);
  if (!closes_.full()) return std::nullopt;
  xs_.clear();
  ys_.clear();
  closes_.for_each([&](double x) { xs_.push_back(x); });
  references_.for_each([&](double y) { ys_.push_back(y); });
  // With window 10 and max_lag 3, the closes used are positions 3..12, and the references run from
  // 0..9 through 6..15.
  const std::size_t lag = max_lag_;
  double best = correlation_at_lag(lag, lag);
  // Strictly larger only: the earlier offset keeps a tie, a NaN never wins.
  for (std::size_t k = 1; k <= lag; ++k) {
    const double lead = correlation_at_lag(lag, lag - k);  // the reference leading
    if (std::fabs(lead) > std::fabs(best)) best = lead;
    const double lagging = correlation_at_lag(lag, lag + k);  // the close leading
    if (std::fabs(lagging) > std::fabs(best)) best = lagging;
  }
  out[0] = best;
  return best;
}

}  // namespace velmor::indicators
