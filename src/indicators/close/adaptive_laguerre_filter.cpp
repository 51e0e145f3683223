#include "indicators/close/adaptive_laguerre_filter.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<AdaptiveLaguerreFilter, core::IndicatorError> AdaptiveLaguerreFilter::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AdaptiveLaguerreFilter(n);
}

// The median of the held values, from a copy sorted by total order.
double AdaptiveLaguerreFilter::median() const {
  std::array<double, 5> v = recent_;
  // Insertion sort: at most five values.
  for (std::size_t i = 1; i < held_; ++i) {
    const double x = v[i];
    std::size_t j = i;
    for (; j > 0 && core::total_less(x, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = x;
  }
  const std::size_t mid = held_ / 2;
  if (held_ % 2 == 1) return v[mid];
  return core::overflow_safe_midpoint(v[mid - 1], v[mid]);
}

std::optional<double> AdaptiveLaguerreFilter::update(double x) {
  double d = 0.0;
  if (!started_) {
    stages_.fill(x);
    started_ = true;
  } else {
    d = std::fabs(x - last_);
  }
  distances_.push(d);
  // A window without range (no non-NaN distance gives the same) keeps alpha.
  const double hh = distances_.max();
  const double ll = distances_.min();
  if (!(hh - ll <= 0.0)) {
    const double v = (d - ll) / (hh - ll);
    // Only which five are held matters: the newest replaces the oldest.
    recent_[next_] = v;
    next_ = next_ == 4 ? 0 : next_ + 1;
    if (held_ < 5) ++held_;
    alpha_ = median();
  }
  stages_.step(x, 1.0 - alpha_, alpha_);
  const auto [l0, l1, l2, l3] = stages_;
  last_ = (((l2 + l2) + ((l1 + l1) + l0)) + l3) / 6.0;
  if (distances_.pushed() < n_) return std::nullopt;
  return last_;
}

}  // namespace velmor::indicators
