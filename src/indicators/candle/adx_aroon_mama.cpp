/*
 * Holds the out-of-line parts of the ADX, Aroon and MAMA multi-output indicators: the validation
 * in each create, and for ADX and MAMA the copying of core values into the caller's span.
 */
#include "indicators/candle/adx_aroon_mama.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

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

// Twice the period; sat_mul caps the product instead of wrapping.
std::uint64_t AdxIndicator::warm_up() const noexcept { return core::sat_mul(core_.period(), 2); }

std::expected<AroonIndicator, core::IndicatorError> AroonIndicator::create(std::uint64_t n) {
  // Aroon's own create does the checking, and its error passes unchanged.
  auto c = Aroon::create(n);
  if (!c) return std::unexpected(c.error());
  return AroonIndicator(*c);
}

std::expected<MamaIndicator, core::IndicatorError> MamaIndicator::create(double fast_limit, double slow_limit) {
  // NaN or infinite limits fail first; fast 0.5 with slow 0.05 passes, while slow 0 or fast 1.5 is
  // refused.
  const bool ok = std::isfinite(fast_limit) && std::isfinite(slow_limit) && 0.0 < slow_limit &&
                  slow_limit <= fast_limit && fast_limit <= 1.0;
  if (!ok)
    return std::unexpected(
        core::IndicatorError::invalid_period("fast_limit, slow_limit must satisfy 0 < slow_limit <= fast_limit <= 1"));
  return MamaIndicator(Mama(fast_limit, slow_limit));
}

std::optional<double> MamaIndicator::update(double x, std::span<double, 2> out) {
  const auto v = core_.update(x);
  if (!v) return std::nullopt;
  out[0] = v->mama;
  out[1] = v->fama;
  return v->mama;
}

}  // namespace velmor::indicators
