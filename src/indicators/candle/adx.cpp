/*
 * Turns directional steps of candles into +DI, -DI and an ADX seeded with the plain mean of the
 * first n DX values and then Wilder-smoothed; the indicator type publishes all three values.
 */
#include "indicators/candle/adx.hpp"

#include <cstdio>
#include <cstdlib>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

Adx::Adx(std::uint64_t n)
    : step_(n), period_(n), n_(static_cast<double>(n)), n_minus_1_(-1.0 + static_cast<double>(n)) {
  if (n == 0 || n > core::MAX_PERIOD) {
    std::fputs("Adx: period outside its valid range\n", stderr);
    std::abort();
  }
}

std::optional<AdxValue> Adx::update(const core::Candle& c) {
  // While the step answers nothing, the DI values and the seed stay as they were.
  if (!step_.update(c)) return std::nullopt;
  plus_di_ = percent_of(step_.plus(), step_.tr());
  minus_di_ = percent_of(step_.minus(), step_.tr());
  const double dx = dx_of(plus_di_, minus_di_);
  if (adx_) {
    const double weighted = n_minus_1_ * *adx_;
    // Example with n = 14: an ADX of 20 and a DX of 34 give (34 + 13 * 20) / 14 = 21.
    adx_ = (dx + weighted) / n_;
  } else {
    dx_seed_ = dx_seed_ + dx;
    if (++dx_seeds_ < period_) return std::nullopt;
    adx_ = dx_seed_ / n_;
  }
  return AdxValue{plus_di_, minus_di_, *adx_};
}

std::expected<AdxIndicator, core::IndicatorError> AdxIndicator::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AdxIndicator(n);
}

std::optional<double> AdxIndicator::update(const core::Candle& c, std::span<double, 3> out) {
  const auto v = core_.update(c);
  if (!v) return std::nullopt;
  out[0] = v->plus_di;
  out[1] = v->minus_di;
  out[2] = v->adx;
  return v->plus_di;
}

// The 2n-th candle from the header; sat_mul caps the product instead of wrapping.
std::uint64_t AdxIndicator::warm_up() const noexcept { return core::sat_mul(core_.period(), 2); }

}  // namespace velmor::indicators
