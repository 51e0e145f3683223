#include "indicators/candle/vortex.hpp"

#include <cmath>

#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {

std::expected<Vortex, core::IndicatorError> Vortex::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return Vortex(period);
}

std::optional<double> Vortex::update(const core::Candle& c, std::span<double, 2> out) {
  if (!prev_) {
    prev_ = c;
    return std::nullopt;
  }
  const core::Candle prev = *prev_;
  prev_ = c;
  const Movement m{std::fabs(c.high - prev.low), std::fabs(c.low - prev.high), true_range(c, prev.close)};
  if (const auto old = movements_.push(m)) {
    sum_plus_ -= old->plus;
    sum_minus_ -= old->minus;
    sum_true_range_ -= old->true_range;
  }
  sum_plus_ += m.plus;
  sum_minus_ += m.minus;
  sum_true_range_ += m.true_range;
  if (!movements_.full()) return std::nullopt;
  if (sum_true_range_ == 0.0) {
    out[0] = 0.0;
    out[1] = 0.0;
  } else {
    out[0] = sum_plus_ / sum_true_range_;
    out[1] = sum_minus_ / sum_true_range_;
  }
  return out[0];
}

}  // namespace velmor::indicators
