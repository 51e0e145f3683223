/*
 * Runs three volume-weighted typical-price averages: a cumulative one cleared at each new day, a
 * rolling window that also counts how many held candles carry volume, and a cumulative one with
 * standard-deviation bands taken from moments about the first typical price.
 */
#include "indicators/candle/vwap.hpp"

#include <cmath>

#include "indicators/candle/cci.hpp"

namespace velmor::indicators {

std::optional<double> SessionVwap::update(const core::Candle& c) {
  const double tp = typical_price(c);
  // When enter_time reports a new day, both sums restart so the day begins with this candle.
  if (day_.enter_time(c.time)) {
    sum_pv_ = 0.0;
    sum_v_ = 0.0;
  }
  sum_pv_ += c.volume * tp;
  sum_v_ += c.volume;
  if (sum_v_ > 0.0) return sum_pv_ / sum_v_;
  return tp;
}

std::expected<RollingVwap, core::IndicatorError> RollingVwap::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return RollingVwap(n);
}

std::optional<double> RollingVwap::update(const core::Candle& c) {
  const double tp = typical_price(c);
  // The count must drop before push evicts the oldest pair, because afterwards it is gone; an
  // evicted zero-volume pair leaves the count unchanged.
  if (window_.full() && window_.ring().oldest().volume > 0.0) --volumes_held_;
  if (c.volume > 0.0) ++volumes_held_;
  window_.push(Pair{tp * c.volume, c.volume});
  // Between re-summations the running volume sum keeps a rounding residue of
  // pairs that have left; a window without volume must not divide by it.
  if (!window_.full() || volumes_held_ == 0 || window_.sum(1) == 0.0) return std::nullopt;
  return window_.sum(0) / window_.sum(1);
}

std::expected<VwapStdDevBands, core::IndicatorError> VwapStdDevBands::create(double multiplier) {
  if (auto ok = check_multiplier(multiplier); !ok) return std::unexpected(ok.error());
  return VwapStdDevBands(multiplier);
}

std::optional<double> VwapStdDevBands::update(const core::Candle& c, std::span<double, 4> out) {
  const double tp = typical_price(c);
  if (!anchor_) anchor_ = tp;
  // Deviations from the anchor keep the sums small; the mean is anchor + m1 and the variance is m2
  // - m1 squared, which the shift does not change.
  const double d = tp - *anchor_;
  sum_vd_ += d * c.volume;
  sum_vd2_ += (d * d) * c.volume;
  sum_v_ += c.volume;
  if (sum_v_ == 0.0) return std::nullopt;
  const double m1 = sum_vd_ / sum_v_;
  const double m2 = sum_vd2_ / sum_v_;
  double variance = m2 - m1 * m1;
  // Rounding can leave m2 - m1 * m1 slightly negative; clamping keeps sqrt from giving NaN.
  if (variance < 0.0) variance = 0.0;
  const double stddev = std::sqrt(variance);
  const double band = multiplier_ * stddev;
  const double middle = *anchor_ + m1;
  out[0] = middle + band;
  out[1] = middle;
  out[2] = middle - band;
  out[3] = stddev;
  return out[0];
}

}  // namespace velmor::indicators
