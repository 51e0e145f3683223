/*
 * Holds the last n finite inputs as deviation sums about a shift, which is reset to the exact
 * window mean every n pushes, and turns the window's mean and population deviation into bands.
 * ShiftedWindow fills a vector, then reuses it as a ring; BollingerBands pushes into it and reads
 * it once full; the indicator types check parameters and copy band values into caller spans.
 */
#include "indicators/bollinger.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/indicator.hpp"

namespace velmor::indicators {

ShiftedWindow::ShiftedWindow(std::uint64_t n) : period_(n), divisor_(static_cast<double>(n)) {
  // A bad period aborts the process instead of returning an error, so owners check it first.
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("ShiftedWindow: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

void ShiftedWindow::push(double x) {
  // Once the window is full, the slot under head_ holds the oldest value, and its deviation leaves
  // both sums before the new value overwrites it.
  if (count_ == period_) {
    double& slot = ring_[head_];
    const double d_old = slot - shift_;
    s1_ = s1_ - d_old;
    s2_ = s2_ - d_old * d_old;
    slot = x;
  } else {
    ring_.push_back(x);  // head_ == count_ == ring_.size() while filling
    ++count_;
  }
  // The first value ever pushed becomes the shift, so the sums start from a zero deviation.
  if (!shift_set_) {
    shift_ = x;
    shift_set_ = true;
  }
  const double d = x - shift_;
  s1_ = d + s1_;
  s2_ = d * d + s2_;
  if (++head_ == period_) head_ = 0;
  // Example with n = 3: the third push fills the window, wraps head_ to 0 and triggers the first
  // recentre.
  if (++since_recentre_ == period_) recentre();
}

// Runs only with a full window (n pushes since the last one); oldest first.
void ShiftedWindow::recentre() {
  double sum = 0.0;
  for (std::uint64_t i = head_; i < period_; ++i) sum = sum + ring_[i];
  for (std::uint64_t i = 0; i < head_; ++i) sum = sum + ring_[i];
  // count_ equals period_ here, since a recentre runs only on a full window.
  shift_ = sum / static_cast<double>(count_);
  double a = 0.0;
  double b = 0.0;
  auto add = [&](double v) {
    const double d = v - shift_;
    a = a + d;
    b = b + d * d;
  };
  // Rebuilding both sums about the new shift drops the rounding left by earlier removals.
  for (std::uint64_t i = head_; i < period_; ++i) add(ring_[i]);
  for (std::uint64_t i = 0; i < head_; ++i) add(ring_[i]);
  s1_ = a;
  s2_ = b;
  since_recentre_ = 0;
}

double ShiftedWindow::mean() const noexcept { return shift_ + s1_ / divisor_; }

double ShiftedWindow::variance() const noexcept {
  const double m1 = s1_ / divisor_;
  const double m2 = s2_ / divisor_;
  const double v = m2 - m1 * m1;
  // Rounding can make m2 - m1^2 slightly negative; clamping keeps the later sqrt real.
  return v > 0.0 ? v : 0.0;
}

BollingerBands::BollingerBands(std::uint64_t n, double k) : window_(n), multiplier_(k) {}

std::optional<BollingerValue> BollingerBands::update(double x) {
  // Non-finite inputs are dropped before the push, so the sums stay finite.
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double middle = window_.mean();
  const double sd = std::sqrt(window_.variance());
  const double w = multiplier_ * sd;
  return BollingerValue{middle + w, middle, middle - w, sd};
}

namespace {

using Error = core::IndicatorError;

// Positive subnormals pass; zero, negatives, NaN and infinities do not.
bool positive_finite(double k) { return k > 0.0 && std::isfinite(k); }

}  // namespace

std::expected<BollingerBandsIndicator, Error> BollingerBandsIndicator::create(std::uint64_t period, double k) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  // Checked after the period, so when both are bad the period error is reported.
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
  if (k_inner >= k_outer) return std::unexpected(Error::invalid_period("double bollinger requires k_outer > k_inner"));
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return DoubleBollinger(k_inner, k_outer, BollingerBands(period, k_outer));
}

std::optional<double> DoubleBollinger::update(double x, std::span<double, 5> out) {
  const auto v = core_.update(x);
  if (!v) return std::nullopt;
  const double w = v->sd * k_inner_;
  out[0] = v->upper;
  out[1] = w + v->middle;
  out[2] = v->middle;
  out[3] = v->middle - w;
  out[4] = v->lower;
  return v->upper;
}

}  // namespace velmor::indicators
