/*
 * Validates Bollinger parameters and maps one band computation onto fixed output spans: four
 * values for a single pair, five for an inner and an outer pair around one mean. The core computes
 * only the outer bands; the inner pair is rebuilt from the returned deviation.
 */
#include "indicators/bollinger_bands.hpp"

#include <cmath>
#include <utility>

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// Positive subnormals pass; zero, negatives, NaN and infinities do not.
bool positive_finite(double k) { return k > 0.0 && std::isfinite(k); }

}  // namespace

std::expected<BollingerBandsIndicator, Error> BollingerBandsIndicator::create(std::uint64_t period, double k) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  if (!positive_finite(k)) return std::unexpected(Error::multiplier_not_positive());
  return BollingerBandsIndicator(BollingerBands(period, k));
}

std::optional<double> BollingerBandsIndicator::update(double x, std::span<double, 4> out) {
  const auto v = core_.update(x);
  if (!v) return std::nullopt;
  out[0] = v->upper;
  out[1] = v->middle;
  out[2] = v->lower;
  out[3] = v->sd;
  return v->upper;
}

std::expected<DoubleBollinger, Error> DoubleBollinger::create(std::uint64_t period, double k_inner, double k_outer) {
  if (!positive_finite(k_inner) || !positive_finite(k_outer)) return std::unexpected(Error::multiplier_not_positive());
  // Equal multipliers are refused, so the inner bands lie strictly inside the outer ones; the
  // error reuses the invalid-period kind.
  if (k_inner >= k_outer) return std::unexpected(Error::invalid_period("double bollinger requires k_outer > k_inner"));
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return DoubleBollinger(k_inner, k_outer, BollingerBands(period, k_outer));
}

std::optional<double> DoubleBollinger::update(double x, std::span<double, 5> out) {
  const auto v = core_.update(x);
  if (!v) return std::nullopt;
  // Example: middle 10, sd 2 and k_inner 1 give inner bands of 12 and 8.
  const double w = v->sd * k_inner_;
  out[0] = v->upper;
  out[1] = w + v->middle;
  out[2] = v->middle;
  out[3] = v->middle - w;
  out[4] = v->lower;
  return v->upper;
}

}  // namespace velmor::indicators
