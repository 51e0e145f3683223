#include "indicators/cmo.hpp"

#include <cmath>

namespace velmor::indicators {

std::expected<Cmo, core::IndicatorError> Cmo::create(std::uint64_t n) {
  if (n == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return Cmo(n);
}

std::optional<double> Cmo::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  if (!prev_) {
    prev_ = x;
    return std::nullopt;
  }
  const double change = x - *prev_;
  prev_ = x;
  const double gain = change > 0.0 ? change : 0.0;
  const double loss = -change > 0.0 ? -change : 0.0;
  // The oldest pair leaves the running sums before the new one enters.
  if (const auto old = window_.push({gain, loss})) {
    gain_sum_ = gain_sum_ - old->gain;
    loss_sum_ = loss_sum_ - old->loss;
  }
  gain_sum_ = gain + gain_sum_;
  loss_sum_ = loss + loss_sum_;
  if (!window_.full()) return std::nullopt;
  const double total = gain_sum_ + loss_sum_;
  last_ = total == 0.0 ? 0.0 : ((gain_sum_ - loss_sum_) * 100.0) / total;
  return last_;
}

}  // namespace velmor::indicators
