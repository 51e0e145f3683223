/*
 * Smooths the input through a four-stage Laguerre filter whose gain alpha is the median of the
 * last five rescaled distances between each input and the previous output. Each update pushes that
 * distance into a window and rescales it by the window's max and min. Alpha is recomputed only
 * when that window has range. Output is withheld until n distances have been pushed.
 */
#include "indicators/adaptive_laguerre_filter.hpp"

#include <algorithm>
#include <cmath>

#include "core/numeric.hpp"
#include "indicators/adapter.hpp"

namespace velmor::indicators {

std::expected<AdaptiveLaguerreFilter, core::IndicatorError> AdaptiveLaguerreFilter::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AdaptiveLaguerreFilter(n);
}

// The median of the held values, from a copy sorted by total order.
double AdaptiveLaguerreFilter::median() const {
  std::array<double, 5> v = recent_;
  std::sort(v.begin(), v.begin() + held_, core::TotalLess{});
  const std::size_t mid = held_ / 2;
  if (held_ % 2 == 1) return v[mid];
  return core::overflow_safe_midpoint(v[mid - 1], v[mid]);
}

std::optional<double> AdaptiveLaguerreFilter::update(double x) {
  double d = 0.0;
  if (!started_) {
    l0_ = l1_ = l2_ = l3_ = x;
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
    if (held_ < 5) {
      recent_[held_++] = v;
    } else {
      std::copy(recent_.begin() + 1, recent_.end(), recent_.begin());
      recent_[4] = v;
    }
    alpha_ = median();
  }
  const double g = 1.0 - alpha_;
  const double l0 = g * l0_ + x * alpha_;
  const double l1 = g * l1_ + (l0_ - g * l0);
  const double l2 = g * l2_ + (l1_ - g * l1);
  const double l3 = g * l3_ + (l2_ - g * l2);
  l0_ = l0;
  l1_ = l1;
  l2_ = l2;
  l3_ = l3;
  last_ = (((l2 + l2) + ((l1 + l1) + l0)) + l3) / 6.0;
  // The first update pushes a distance of 0 and still counts, so with n = 3 the third input gives
  // the first value.
  if (distances_.pushed() < n_) return std::nullopt;
  return last_;
}

}  // namespace velmor::indicators
