#include "indicators/candle/kvo.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<Kvo, core::IndicatorError> Kvo::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_nonzero({fast, slow}); !ok) return std::unexpected(ok.error());
  // fast must be strictly below slow, so checking the maximum on slow also bounds fast.
  if (fast >= slow) return std::unexpected(core::IndicatorError::invalid_period("KVO needs fast < slow"));
  if (auto ok = check_max({slow}); !ok) return std::unexpected(ok.error());
  return Kvo(fast, slow);
}

std::optional<double> Kvo::update(const core::Candle& c) {
  const double sum = (c.high + c.low) + c.close;
  const double range = c.high - c.low;
  // The first candle only sets the previous range and sum.
  if (!prev_range_) {
    prev_range_ = range;
    prev_sum_ = sum;
    return std::nullopt;
  }
  // An unchanged sum keeps the last trend, which is 0 before any move.
  const std::int8_t trend = sum > prev_sum_ ? 1 : sum < prev_sum_ ? -1 : trend_;
  // The cumulative range goes on while the trend holds and restarts from
  // the previous bar's range when it turns (or before any trend).
  cumulative_ = ((trend == trend_ && trend_ != 0) ? cumulative_ : *prev_range_) + range;
  trend_ = trend;
  double force = 0.0;
  if (cumulative_ != 0.0) {
    double q = range / cumulative_;
    q = q + (-1.0);
    q = q + q;
    // Range 2 and cumulative 5 give q=-1.2. With trend +1 and volume 1000, force is 120000.
    force = static_cast<double>(trend) * (c.volume * std::fabs(q)) * 100.0;
  }
  prev_range_ = range;
  prev_sum_ = sum;
  // A non-finite force skips both averages, but the previous range and sum are already updated.
  if (!std::isfinite(force)) return std::nullopt;
  const auto f = fast_.update(force);
  const auto s = slow_.update(force);
  if (!f || !s) return std::nullopt;
  return *f - *s;
}

// One extra candle, because the first only seeds the previous values.
std::uint64_t Kvo::warm_up() const noexcept { return core::sat_add(slow_.period, 1); }

}  // namespace velmor::indicators
