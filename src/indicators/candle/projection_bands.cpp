/*
 * ProjectionBands keeps ring windows of the last n highs and lows. Once both are full, each update
 * fits a least-squares slope to each window and carries every value forward along that slope to
 * the newest bar. The highest projected high becomes the upper band and the lowest projected low
 * the lower band. ProjectionOscillator wraps a ProjectionBands and places the close between the
 * two bands as a percentage.
 */
#include "indicators/candle/projection_bands.hpp"

#include <limits>
#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

// n_ and den_ are derived from n once here, so each update reuses them instead of recomputing.
ProjectionBands::ProjectionBands(std::uint64_t n)
    : highs_(n), lows_(n), period_(n), n_(static_cast<double>(n)), den_(n) {}

std::expected<ProjectionBands, Error> ProjectionBands::create(std::uint64_t n) {
  // A slope needs at least two points, so periods 0 and 1 are refused.
  if (n < 2) return std::unexpected(Error::invalid_period("projection bands need period >= 2"));
  if (n > core::MAX_PERIOD) return std::unexpected(Error::max_period());
  return ProjectionBands(n);
}

double ProjectionBands::ring_regression_slope(const RingWindow& ring) const {
  return centred_sums(ring, n_).slope(den_, n_);
}

std::optional<ProjectionValue> ProjectionBands::update(double high, double low) {
  highs_.push(high);
  lows_.push(low);
  // Highs and lows are always pushed together, so testing one window's fullness covers both.
  if (!highs_.full()) return std::nullopt;
  const double slope_high = ring_regression_slope(highs_);
  const double slope_low = ring_regression_slope(lows_);
  double upper = -std::numeric_limits<double>::infinity();
  double lower = std::numeric_limits<double>::infinity();
  // The newest value is carried 0 bars, the oldest n - 1.
  const double last = static_cast<double>(period_ - 1);
  for (std::size_t i = 0; i < period_; ++i) {
    // With n = 4, last = 3: the oldest value (i = 0) is carried 3 bars by its slope and the newest
    // (i = 3) not at all.
    const double u = last - static_cast<double>(i);
    const double ph = slope_high * u + highs_.at(i);
    const double pl = u * slope_low + lows_.at(i);
    if (ph > upper) upper = ph;
    if (pl < lower) lower = pl;
  }
  return ProjectionValue{upper, core::overflow_safe_midpoint(lower, upper), lower};
}

std::expected<ProjectionOscillator, Error> ProjectionOscillator::create(std::uint64_t n) {
  auto c = ProjectionBands::create(n);
  if (!c) return std::unexpected(c.error());
  return ProjectionOscillator(std::move(*c));
}

std::optional<double> ProjectionOscillator::update(const core::Candle& c) {
  const auto v = core_.update(c.high, c.low);
  if (!v) return std::nullopt;
  const double range = v->upper - v->lower;
  // Coinciding bands would divide by zero, so the oscillator reports the middle, 50.
  if (range == 0.0) return 50.0;
  // With lower 10, upper 20 and close 15 this gives 5 * 100 / 10 = 50.
  return ((c.close - v->lower) * 100.0) / range;
}

}  // namespace velmor::indicators
