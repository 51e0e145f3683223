/*
 * Computes MAMA and FAMA one close at a time: each finite close passes through newest-first
 * histories of prices, a weighted smooth, a detrended series, and in-phase and quadrature parts,
 * and each stage returns nothing until its history is full. From the 22nd finite input the cycle
 * period and phase update and set the factor that moves both averages, but values are returned
 * only from the 33rd.
 */
#include "indicators/mama.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {
namespace {

constexpr double kA = 0.0962;
constexpr double kB = 0.5769;

}  // namespace

// The Hilbert transform's four-tap form over a newest-first history.
double Mama::hilbert(const Recent<7>& h) {
  // Antisymmetric weights on taps 0, 2, 4 and 6, so a constant history gives 0.
  return ((kB * h[2]) + (kA * h[0])) - kB * h[4] - kA * h[6];
}

Mama::Mama(double fast_limit, double slow_limit) : fast_(fast_limit), slow_(slow_limit) {}

std::expected<Mama, core::IndicatorError> Mama::create(double fast_limit, double slow_limit) {
  // Written so that a NaN in either limit fails.
  if (!(std::isfinite(fast_limit) && std::isfinite(slow_limit) && 0.0 < slow_limit && slow_limit <= fast_limit &&
        fast_limit <= 1.0))
    return std::unexpected(
        core::IndicatorError::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1"));
  return Mama(fast_limit, slow_limit);
}

std::optional<MamaValue> Mama::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  ++count_;
  prices_.push(x);
  if (!prices_.full()) return std::nullopt;

  // A 4-3-2-1 weighted mean of the last four closes, with the newest weighted most.
  double smooth = 4.0 * x;
  smooth = (3.0 * prices_[1]) + smooth;
  smooth = (prices_[2] + prices_[2]) + smooth;
  smooth = smooth + prices_[3];
  smooth = smooth / 10.0;
  smooths_.push(smooth);
  if (!smooths_.full()) {
    mama_ = smooth;
    fama_ = smooth;
    return std::nullopt;
  }

  // Uses the previous period clamped to 6..50, so adj runs from 0.99 to 4.29, and it is 0.99 while
  // period_ still starts at 0.
  const double adj = std::min(std::max(period_, 6.0), 50.0) * 0.075 + 0.54;
  detrenders_.push(hilbert(smooths_) * adj);
  if (!detrenders_.full()) return std::nullopt;

  const double q1 = hilbert(detrenders_) * adj;
  const double i1 = detrenders_[3];
  quadratures_.push(q1);
  in_phases_.push(i1);
  if (!quadratures_.full() || !in_phases_.full()) return std::nullopt;

  const double ji = adj * hilbert(in_phases_);
  const double jq = adj * hilbert(quadratures_);

  const double i2p = i2_;
  const double q2p = q2_;
  i2_ = 0.8 * i2p + 0.2 * (i1 - jq);
  q2_ = 0.8 * q2p + 0.2 * (q1 + ji);
  re_ = 0.8 * re_ + 0.2 * (i2_ * i2p + q2_ * q2p);
  im_ = 0.8 * im_ + 0.2 * (i2_ * q2p - q2_ * i2p);

  double raw = period_;
  if (std::fabs(re_) > core::EPS && std::fabs(im_) > core::EPS) {
    raw = 6.283185307179586 / std::atan2(im_, re_);
  }
  const double p = period_;
  // At the first pass p is 0, so limited becomes 6 and period_ becomes 1.2.
  double limited = std::min(raw, 1.5 * p);
  limited = std::max(limited, 0.67 * p);
  limited = std::max(6.0, limited);
  limited = std::min(50.0, limited);
  period_ = 0.8 * p + 0.2 * limited;

  double phase = phase_;
  if (std::fabs(i1) > core::EPS) phase = std::atan(q1 / i1) * 57.29577951308232;
  const double delta = phase_ - phase;
  phase_ = phase;

  // A phase step of at most 1 degree gives the fast limit; with fast 0.5 and slow 0.05, a step of
  // 5 gives 0.1.
  double alpha = fast_ / std::max(1.0, delta);
  alpha = std::max(slow_, alpha);

  mama_ = (1.0 - alpha) * mama_ + alpha * x;
  fama_ = (1.0 - 0.5 * alpha) * fama_ + (0.5 * alpha) * mama_;

  if (count_ < 33) return std::nullopt;
  last_ = MamaValue{mama_, fama_};
  return last_;
}

}  // namespace velmor::indicators
