#include "indicators/stoch_rsi.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<StochRsi, core::IndicatorError> StochRsi::create(std::uint64_t p0, std::uint64_t p1) {
  if (p0 == 0 || p1 == 0) return std::unexpected(core::IndicatorError::period_zero());
  auto rsi = Rsi::create(p0);
  if (!rsi) return std::unexpected(rsi.error());
  return StochRsi(*rsi, p0, p1);
}

std::uint64_t StochRsi::warm_up() const noexcept { return core::sat_add(p0_, p1_); }

std::optional<double> StochRsi::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  auto r = rsi_.update(x);
  if (!r) return std::nullopt;
  extremes_.push(*r);
  if (extremes_.pushed() < p1_) return std::nullopt;
  const double hi = extremes_.max();
  const double lo = extremes_.min();
  const double range = hi - lo;
  last_ = range == 0.0 ? 50.0 : ((*r - lo) * 100.0) / range;
  return last_;
}

}  // namespace velmor::indicators
