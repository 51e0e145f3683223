/*
 * Each close's deviation from its p0-bar average enters a p1-long window; positive deviations and
 * the magnitudes of negative ones are kept as running sums, and their share gives the index.
 */
#include "indicators/tii.hpp"

#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

Tii::Tii(Sma ring, std::uint64_t p0, std::uint64_t p1)
    : deviations_(p1), ring_(std::move(ring)), p0_(p0), p1_(p1) {}

std::expected<Tii, core::IndicatorError> Tii::create(std::uint64_t p0, std::uint64_t p1) {
  if (p0 == 0 || p1 == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (p0 > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  auto ring = Sma::create(p0);
  if (!ring) return std::unexpected(ring.error());
  return Tii(std::move(*ring), p0, p1);
}

// Saturating: p0 = 20 and p1 = 10 give 29, the bar of the tenth deviation.
std::uint64_t Tii::warm_up() const noexcept { return core::sat_add(p0_, p1_ - 1); }

std::optional<double> Tii::update(double x) {
  const auto a = ring_.update(x);
  if (!a) return std::nullopt;
  const double d = x - *a;
  // The leaving deviation comes off the sum it went into; zero deviations are in neither sum.
  if (const auto e = deviations_.push(d)) {
    if (*e > 0.0) sd_plus_ = sd_plus_ - *e;
    if (*e < 0.0) sd_minus_ = *e + sd_minus_;
  }
  if (d > 0.0) sd_plus_ = d + sd_plus_;
  if (d < 0.0) sd_minus_ = sd_minus_ - d;
  if (!deviations_.full()) return std::nullopt;
  const double total = sd_minus_ + sd_plus_;
  // An all-zero window of deviations gives 50.
  double v = total <= 0.0 ? 50.0 : (sd_plus_ * 100.0) / total;
  if (v < 0.0) v = 0.0;
  if (v > 100.0) v = 100.0;
  last_ = v;
  return v;
}

}  // namespace velmor::indicators
