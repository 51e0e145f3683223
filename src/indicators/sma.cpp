#include "indicators/sma.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/numeric.hpp"

namespace velmor::indicators {

Sma::Sma(std::uint64_t n)
    : period_(n), resum_every_(core::sat_mul(16, n)), divisor_(static_cast<double>(n)) {
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("Sma: period outside [1, MAX_PERIOD]\n", stderr);
    std::abort();
  }
}

std::expected<Sma, core::IndicatorError> Sma::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Sma(n);
}

std::optional<double> Sma::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (count_ == period_) {
    double& slot = ring_[head_];
    const double old = slot;
    slot = x;
    sum_ = x + (sum_ - old);
  } else {
    ring_.push_back(x);  // head_ == count_ == ring_.size() while filling
    sum_ = x + sum_;
    ++count_;
  }
  if (++head_ == period_) head_ = 0;
  if (++since_resum_ == resum_every_) {
    // The ring is full here (16 n >= n accepted inputs); oldest first.
    double s = -0.0;
    for (std::uint64_t i = head_; i < period_; ++i) s += ring_[i];
    for (std::uint64_t i = 0; i < head_; ++i) s += ring_[i];
    sum_ = s;
    since_resum_ = 0;
  }
  if (count_ == period_) return sum_ / divisor_;
  return std::nullopt;
}

}  // namespace velmor::indicators
