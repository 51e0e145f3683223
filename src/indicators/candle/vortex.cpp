/*
 * Computes the two Vortex lines: each candle after the first is paired with the one before it to
 * give an upward movement, a downward movement and a true range. These are summed over a sliding
 * window, and once the window is full each movement sum is divided by the true range sum.
 */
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
  // The first candle only becomes the reference bar, which is why warm_up is period + 1.
  if (!prev_) {
    prev_ = c;
    return std::nullopt;
  }
  const core::Candle prev = *prev_;
  prev_ = c;
  const Movement m{std::fabs(c.high - prev.low), std::fabs(c.low - prev.high), true_range(c, prev.close)};
  movements_.push_recovering(m);
  if (!movements_.full()) return std::nullopt;
  const double true_range_sum = movements_.sum(2);
  // A window with no true range reports both lines as 0 instead of dividing by zero.
  if (true_range_sum == 0.0) {
    out[0] = 0.0;
    out[1] = 0.0;
  } else {
    out[0] = movements_.sum(0) / true_range_sum;
    out[1] = movements_.sum(1) / true_range_sum;
  }
  return out[0];
}

}  // namespace velmor::indicators
