/*
 * Each close feeds the simple average; once it yields a value, the three scaled lines go to
 * publish_envelope, whose answer is returned.
 */
#include "indicators/close/ma_envelope.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// The fraction is checked as a multiplier, before the period.
std::expected<MaEnvelope, core::IndicatorError> MaEnvelope::create(std::uint64_t period, double fraction) {
  if (auto ok = check_multiplier(fraction); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return MaEnvelope(period, fraction);
}

std::optional<double> MaEnvelope::update(double x, std::span<double, 3> out) {
  const auto sma = sma_.update(x);
  if (!sma) return std::nullopt;
  // Fraction 0.02 over an average of 100 gives 102, 100 and 98.
  return publish_envelope((1.0 + fraction_) * *sma, *sma, (1.0 - fraction_) * *sma, out);
}

}  // namespace velmor::indicators
