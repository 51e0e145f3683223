/*
 * Checks the periods of the two labels and steps them. RegimeLabel turns positive closes into log
 * returns, then places their sample deviation among its own recent quartiles. TrendLabel takes the
 * sign of the window's covariance with the bar index.
 */
#include "indicators/close/trailing_labels.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<RegimeLabel, core::IndicatorError> RegimeLabel::create(std::uint64_t p0, std::uint64_t p1) {
  if (auto ok = check_min_period(p0, 2, "regime label needs vol_period >= 2"); !ok) return std::unexpected(ok.error());
  if (auto ok = check_min_period(p1, 2, "regime label needs lookback >= 2"); !ok) return std::unexpected(ok.error());
  return RegimeLabel(p0, p1);
}

std::optional<double> RegimeLabel::update(double x) {
  // !(x > 0.0) also refuses NaN. A refused close leaves prev_ unchanged.
  if (!(x > 0.0) || !std::isfinite(x)) return std::nullopt;
  if (!has_prev_) {
    prev_ = x;
    has_prev_ = true;
    return std::nullopt;
  }
  const double r = std::log(x / prev_);
  prev_ = x;
  if (!returns_.push(r)) return std::nullopt;
  const double vol = moment_sample_deviation(returns_);
  if (!vols_.push(vol)) return std::nullopt;
  const double lo = vols_.quantile(0.25);
  const double hi = vols_.quantile(0.75);
  // The newest deviation is already in vols_, so the quartiles include it. With strict tests, a
  // value lying exactly on a quartile is labelled 0.
  if (vol < lo) return -1.0;
  if (vol > hi) return 1.0;
  return 0.0;
}

std::expected<TrendLabel, core::IndicatorError> TrendLabel::create(std::uint64_t n) {
  if (auto ok = check_min_period(n, 2, "trend label needs period >= 2"); !ok) return std::unexpected(ok.error());
  return TrendLabel(n);
}

std::optional<double> TrendLabel::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double n = static_cast<double>(window_.size());
  // This is the mean of the indices 0..n-1; for example, n 5 gives 2.
  const double xbar = (n + (-1.0)) * 0.5;
  double sum = -0.0;
  window_.for_each([&](double v) { sum = sum + v; });
  const double ybar = sum / n;
  double c = 0.0;
  double i = 0.0;
  window_.for_each([&](double v) {
    c = c + (i - xbar) * (v - ybar);
    i = i + 1.0;
  });
  // Only the sign is needed, so the division by the index variance is left out.
  if (c > 0.0) return 1.0;
  if (c < 0.0) return -1.0;
  return 0.0;
}

}  // namespace velmor::indicators
