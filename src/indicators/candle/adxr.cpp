/*
 * Feeds each ADX value into a window of n and, once the window is full, returns the midpoint of
 * the newest and oldest values held.
 */
#include "indicators/candle/adxr.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<Adxr, core::IndicatorError> Adxr::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Adxr(n);
}

std::optional<double> Adxr::update(const core::Candle& c) {
  const auto v = adx_.update(c);
  if (!v) return std::nullopt;
  window_.push(v->adx);
  if (!window_.full()) return std::nullopt;
  return core::overflow_safe_midpoint(v->adx, window_.oldest());
}

// Example with n = 14: the first ADX comes at candle 28, and 13 more fill the window, giving 41 =
// 3n - 1.
std::uint64_t Adxr::warm_up() const noexcept { return core::sat_sub(core::sat_mul(period_, 3), 1); }

}  // namespace velmor::indicators
