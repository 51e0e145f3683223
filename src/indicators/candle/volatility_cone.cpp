#include "indicators/candle/volatility_cone.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<VolatilityCone, core::IndicatorError> VolatilityCone::create(std::uint64_t window,
                                                                           std::uint64_t lookback) {
  if (auto ok = check_nonzero({window, lookback}); !ok) return std::unexpected(ok.error());
  if (window < 2 || lookback < 2)
    return std::unexpected(core::IndicatorError::invalid_period("volatility cone window and lookback must both be >= 2"));
  // Unbounded sizes would make the warm-up and the buffers unreachable.
  if (auto ok = check_max({window, lookback}); !ok) return std::unexpected(ok.error());
  return VolatilityCone(window, lookback);
}

std::optional<double> VolatilityCone::update(const core::Candle& c, std::span<double, 5> out) {
  const double close = c.close;
  if (!(close > 0.0)) {
    // No return can be taken: the latest outputs stand.
    if (!last_) return std::nullopt;
    std::copy(last_->begin(), last_->end(), out.begin());
    return (*last_)[0];
  }
  if (!prev_close_) {
    prev_close_ = close;
    return std::nullopt;
  }
  const double r = std::log(close / *prev_close_);
  prev_close_ = close;
  if (!returns_.push(r)) return std::nullopt;
  const double current = returns_.sample_deviation();
  if (!history_.push(current)) return std::nullopt;
  const auto sorted = history_.sorted();
  // The history is non-negative and free of NaN: the total order is the
  // numeric one.
  const auto at_or_below = std::upper_bound(sorted.begin(), sorted.end(), current) - sorted.begin();
  const double lookback = static_cast<double>(sorted.size());
  const std::array<double, 5> v = {current, sorted.front(), window_median(sorted), sorted.back(),
                                   static_cast<double>(at_or_below) / lookback * 100.0};
  last_ = v;
  std::copy(v.begin(), v.end(), out.begin());
  return current;
}

}  // namespace velmor::indicators
