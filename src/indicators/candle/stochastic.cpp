/*
 * Both stochastics follow the same path. They push each candle's high and low into a
 * HighLowWindow, and once it is full they compute the close's range position. They then feed that
 * value to their averages. out is written only when the last average yields a value.
 */
#include "indicators/candle/stochastic.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {
using Error = core::IndicatorError;
}  // namespace

std::expected<Stochastic, Error> Stochastic::create(std::uint64_t k_period, std::uint64_t d_period) {
  if (k_period == 0 || d_period == 0) return std::unexpected(Error::period_zero());
  if (d_period > core::MAX_PERIOD) return std::unexpected(Error::max_period());
  // k sizes the candle window too; it takes the same bound.
  if (k_period > core::MAX_PERIOD) return std::unexpected(Error::max_period());
  return Stochastic(k_period, d_period);
}

std::optional<double> Stochastic::update(const core::Candle& c, std::span<double, 2> out) {
  window_.push(c.high, c.low);
  if (!window_.full()) return std::nullopt;
  // Example: hh 110, ll 100 and close 104 give 40.
  const double k = range_position(c.close, window_.highest(), window_.lowest());
  const auto d = d_average_.update(k);
  // While the Sma is still filling, out stays untouched and no %K is reported.
  if (!d) return std::nullopt;
  out[0] = k;
  out[1] = *d;
  return k;
}

std::uint64_t Stochastic::warm_up() const noexcept {
  // This is k + d - 1. With k = 14 and d = 3, the first %K comes on candle 14 and the third on
  // candle 16, which is the first output.
  return core::sat_sub(core::sat_add(window_.period(), d_average_.period()), 1);
}

std::expected<KasePermissionStochastic, Error> KasePermissionStochastic::create(std::uint64_t period,
                                                                                std::uint64_t smooth) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(smooth); !ok) return std::unexpected(ok.error());
  return KasePermissionStochastic(period, smooth);
}

std::optional<double> KasePermissionStochastic::update(const core::Candle& c, std::span<double, 2> out) {
  window_.push(c.high, c.low);
  if (!window_.full()) return std::nullopt;
  const double raw = range_position(c.close, window_.highest(), window_.lowest());
  // A non-finite raw value is dropped before the seeded averages, so it never enters their state.
  // The fast value gets the same check before it reaches slow.
  if (!std::isfinite(raw)) return std::nullopt;
  const auto fast = fast_.update(raw);
  if (!fast || !std::isfinite(*fast)) return std::nullopt;
  const auto slow = slow_.update(*fast);
  if (!slow) return std::nullopt;
  out[0] = *fast;
  out[1] = *slow;
  return *fast;
}

std::uint64_t KasePermissionStochastic::warm_up() const noexcept {
  // slow_ was built with the same smooth, so fast_.period stands for both. With period 14 and
  // smooth 3 this gives 14 + 6 - 2 = 18. The saturating operations keep huge periods from
  // wrapping.
  return core::sat_sub(core::sat_add(window_.period(), core::sat_mul(fast_.period, 2)), 2);
}

}  // namespace velmor::indicators
