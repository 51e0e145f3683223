#include "indicators/vertical_horizontal_filter.hpp"

#include <cmath>

namespace velmor::indicators {

std::expected<VerticalHorizontalFilter, core::IndicatorError> VerticalHorizontalFilter::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return VerticalHorizontalFilter(n);
}

std::optional<double> VerticalHorizontalFilter::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  closes_.push(x);
  if (prev_) {
    const double c = std::fabs(x - *prev_);
    if (const auto old = changes_.push(c)) change_sum_ = change_sum_ - *old;
    change_sum_ = c + change_sum_;
  }
  prev_ = x;
  if (closes_.pushed() < n_ || !changes_.full()) return std::nullopt;
  if (change_sum_ == 0.0) return 0.0;
  return (closes_.max() - closes_.min()) / change_sum_;
}

}  // namespace velmor::indicators
