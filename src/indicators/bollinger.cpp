#include "indicators/bollinger.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/indicator.hpp"

namespace velmor::indicators {

ShiftedWindow::ShiftedWindow(std::uint64_t n) : period_(n), divisor_(static_cast<double>(n)) {
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("ShiftedWindow: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

void ShiftedWindow::push(double x) {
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
  if (!shift_set_) {
    shift_ = x;
    shift_set_ = true;
  }
  const double d = x - shift_;
  s1_ = d + s1_;
  s2_ = d * d + s2_;
  if (++head_ == period_) head_ = 0;
  if (++since_recentre_ == period_) recentre();
}

// Runs only with a full window (n pushes since the last one); oldest first.
void ShiftedWindow::recentre() {
  double sum = 0.0;
  for (std::uint64_t i = head_; i < period_; ++i) sum = sum + ring_[i];
  for (std::uint64_t i = 0; i < head_; ++i) sum = sum + ring_[i];
  shift_ = sum / static_cast<double>(count_);
  double a = 0.0;
  double b = 0.0;
  auto add = [&](double v) {
    const double d = v - shift_;
    a = a + d;
    b = b + d * d;
  };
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
  return v > 0.0 ? v : 0.0;
}

BollingerBands::BollingerBands(std::uint64_t n, double k) : window_(n), multiplier_(k) {}

std::optional<BollingerValue> BollingerBands::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  window_.push(x);
  if (!window_.full()) return std::nullopt;
  const double middle = window_.mean();
  const double sd = std::sqrt(window_.variance());
  const double w = multiplier_ * sd;
  return BollingerValue{middle + w, middle, middle - w, sd};
}

}  // namespace velmor::indicators
