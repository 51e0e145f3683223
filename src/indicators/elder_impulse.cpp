#include "indicators/elder_impulse.hpp"

#include <algorithm>
#include <cmath>

namespace velmor::indicators {

std::expected<ElderImpulse, core::IndicatorError> ElderImpulse::create(std::uint64_t trend, std::uint64_t fast,
                                                                       std::uint64_t slow, std::uint64_t signal) {
  if (trend == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (trend > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  if (fast == 0 || slow == 0 || signal == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("fast period must be strictly less than slow period"));
  if (fast > core::MAX_PERIOD || slow > core::MAX_PERIOD || signal > core::MAX_PERIOD)
    return std::unexpected(core::IndicatorError::max_period());
  return ElderImpulse(trend, fast, slow, signal);
}

std::uint64_t ElderImpulse::warm_up() const noexcept {
  return std::max(trend_.period(), slow_.period() + signal_.period() - 1) + 1;
}

std::optional<double> ElderImpulse::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const auto trend = trend_.update(x);
  const auto f = fast_.update(x);
  const auto s = slow_.update(x);
  if (!f || !s) return std::nullopt;
  const double macd = *f - *s;
  if (!std::isfinite(macd)) return std::nullopt;
  const auto sig = signal_.update(macd);
  if (!sig) return std::nullopt;
  const double hist = macd - *sig;
  if (!trend) return std::nullopt;
  const auto prev_trend = prev_trend_;
  const auto prev_hist = prev_hist_;
  prev_trend_ = *trend;
  prev_hist_ = hist;
  if (!prev_trend || !prev_hist) return std::nullopt;
  if (*trend > *prev_trend && hist > *prev_hist) return 1.0;
  if (*trend < *prev_trend && hist < *prev_hist) return -1.0;
  return 0.0;
}

}  // namespace velmor::indicators
