/*
 * Estimates a dominant cycle length from the roofing-filtered close. create checks the two period
 * bounds and refuses sizes whose per-bar work or window length would overflow or exceed kMaxTerms.
 * It also decides whether cosine and sine terms come from a table. update pushes each filtered
 * value into a window of b + 3, and once that window is full, prepare sizes the buffers on first
 * use. correlate then fills the lag correlations, and power turns them into a per-period spectrum.
 * update smooths that spectrum, scales it by a decaying peak and takes a weighted average.
 */
#include "indicators/close/autocorrelation_periodogram.hpp"

#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {

// Both the table and the on-the-fly path call this, so they produce the same phase for each lag
// and period.
double angle(std::uint64_t lag, std::uint64_t period) {
  return (static_cast<double>(lag) * 6.283185307179586) / static_cast<double>(period);
}

}  // namespace

std::expected<AutocorrelationPeriodogram, core::IndicatorError> AutocorrelationPeriodogram::create_with_table_limit(
    std::uint64_t a, std::uint64_t b, std::uint64_t table_limit) {
  if (a == 0 || b == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (a < 4 || b <= a)
    return std::unexpected(
        core::IndicatorError::invalid_period("autocorrelation periodogram needs AvgLength < min_period < max_period"));
  if (b <= 10)
    return std::unexpected(core::IndicatorError::invalid_period("lp_period must be strictly less than hp_period"));
  // b has no bound of its own; the window and the work per bar must fit.
  std::uint64_t terms = 0;
  // terms is (b - a + 1) * (b - 2), one per period and lag, so a 10..48 range gives 39 * 46 =
  // 1794. b above the type's maximum minus 3 is refused because the window holds b + 3.
  if (b > core::sat_sub(UINT64_MAX, 3) || __builtin_mul_overflow(b - a + 1, b - 2, &terms) || terms > kMaxTerms)
    return std::unexpected(core::IndicatorError::max_period());
  return AutocorrelationPeriodogram(a, b, terms <= table_limit);
}

// Working storage, sized once the window first fills and reused after.
void AutocorrelationPeriodogram::prepare() {
  y_.assign(b_ + 3, 0.0);
  corr_.assign(b_ + 1, 0.0);
  r_.assign(b_ + 1, 0.0);
  if (!use_table_) return;
  // One row per period, each holding b - 2 cosine-sine pairs for lags 3..b, in the order power
  // reads them.
  table_.reserve((b_ - a_ + 1) * (b_ - 2) * 2);
  for (std::uint64_t p = a_; p <= b_; ++p) {
    for (std::uint64_t n = 3; n <= b_; ++n) {
      const double t = angle(n, p);
      table_.push_back(std::cos(t));
      table_.push_back(std::sin(t));
    }
  }
}

// The Pearson correlation of the newest three values with the three at
// each lag.
void AutocorrelationPeriodogram::correlate() {
  const double* y = y_.data();
  const double sx = ((0.0 + y[0]) + y[1]) + y[2];
  const double sxx = (y[0] * y[0] + y[1] * y[1]) + y[2] * y[2];
  // dx is zero when the newest three values are equal, which makes every correlation 0.
  const double dx = sxx * 3.0 - sx * sx;
  for (std::uint64_t j = 3; j <= b_; ++j) {
    const double* z = y + j;
    const double sy = ((0.0 + z[0]) + z[1]) + z[2];
    const double syy = (z[0] * z[0] + z[1] * z[1]) + z[2] * z[2];
    const double sxy = ((0.0 + y[0] * z[0]) + y[1] * z[1]) + y[2] * z[2];
    const double den = (syy * 3.0 - sy * sy) * dx;
    // A product that is not positive means one triple has no spread, so that lag counts as
    // uncorrelated.
    corr_[j] = den > 0.0 ? (sxy * 3.0 - sx * sy) / std::sqrt(den) : 0.0;
  }
}

// The squared magnitude of the correlations' transform at one period.
double AutocorrelationPeriodogram::power(std::uint64_t period, const double* row) const {
  double cs = 0.0;
  double sn = 0.0;
  if (row != nullptr) {
    for (std::uint64_t n = 3; n <= b_; ++n, row += 2) {
      cs = cs + corr_[n] * row[0];
      sn = sn + corr_[n] * row[1];
    }
  } else {
    for (std::uint64_t n = 3; n <= b_; ++n) {
      const double t = angle(n, period);
      cs = cs + corr_[n] * std::cos(t);
      sn = sn + corr_[n] * std::sin(t);
    }
  }
  return sn * sn + cs * cs;
}

std::optional<double> AutocorrelationPeriodogram::update(double x) {
  const auto f = roofing_.step(x);
  if (!f) return std::nullopt;
  window_.push(*f);
  if (!window_.full()) return std::nullopt;
  if (y_.empty()) prepare();
  const std::size_t len = y_.size();
  // y_ holds the window newest first, so y[j], y[j+1], y[j+2] is the triple starting j bars back.
  for (std::size_t k = 0; k < len; ++k) y_[k] = window_.before_newest(k);
  correlate();

  // The peak decays by 0.995 each bar, so an old burst of power does not mask later ones.
  max_power_ = max_power_ * 0.995;
  const double* row = use_table_ ? table_.data() : nullptr;
  for (std::uint64_t p = a_; p <= b_; ++p) {
    const double sq = power(p, row);
    // Moves to the next period's row of b - 2 pairs.
    if (row != nullptr) row += (b_ - 2) * 2;
    // Keeps 0.8 of the old value and adds 0.2 times sq squared.
    r_[p] = r_[p] * 0.8 + (sq * 0.2) * sq;
    if (r_[p] > max_power_) max_power_ = r_[p];
  }
  const double lo = static_cast<double>(a_);
  // With no positive peak yet, or a NaN peak, the lower bound a is returned.
  if (!(max_power_ > 0.0)) return lo;
  double num = 0.0;
  double den = 0.0;
  for (std::uint64_t p = a_; p <= b_; ++p) {
    const double u = r_[p] / max_power_;
    // Only periods with at least half the peak power count toward the centre of gravity, which is
    // then clamped to [a, b].
    if (u >= 0.5) {
      num += static_cast<double>(p) * u;
      den += u;
    }
  }
  if (!(den > 0.0)) return lo;
  return core::nan_min(static_cast<double>(b_), core::nan_max(lo, num / den));
}

}  // namespace velmor::indicators
