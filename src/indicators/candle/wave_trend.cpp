/*
 * Builds WaveTrend and ElderRay after their period checks and runs WaveTrend's chain. The typical
 * price feeds one average, and its absolute gap from that average feeds a second. Their channel
 * index feeds a third average for wt1, and a simple average of wt1 gives wt2. Each stage gives
 * nothing until it has warmed up.
 */
#include "indicators/candle/wave_trend.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<WaveTrend, core::IndicatorError> WaveTrend::create(std::uint64_t channel, std::uint64_t average,
                                                                 std::uint64_t signal) {
  if (auto ok = check_nonzero({channel, average, signal}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_max({channel, average, signal}); !ok) return std::unexpected(ok.error());
  return WaveTrend(channel, average, signal);
}

std::optional<double> WaveTrend::update(const core::Candle& c, std::span<double, 2> out) {
  const double ap = ((c.high + c.low) + c.close) / 3.0;
  // A non-finite typical price returns before any average takes it.
  if (!std::isfinite(ap)) return std::nullopt;
  const auto esa = esa_.update(ap);
  if (!esa) return std::nullopt;
  const double diff = ap - *esa;
  if (!std::isfinite(diff)) return std::nullopt;
  const auto dev = dev_.update(std::fabs(diff));
  if (!dev) return std::nullopt;
  // A deviation within rounding of the average is no deviation at all.
  const double threshold = core::nan_max(std::fabs(*esa), 1.0) * 16.0 * core::EPS;
  // For example, esa 100 gives a threshold of 100 x 16 x EPS; a deviation at or below it makes ci
  // 0, otherwise ci = diff / (0.015 x dev).
  const double ci = *dev <= threshold ? 0.0 : diff / (*dev * 0.015);
  // Returning here still leaves esa_ and dev_ holding this candle.
  if (!std::isfinite(ci)) return std::nullopt;
  const auto wt1 = tci_.update(ci);
  if (!wt1) return std::nullopt;
  const auto wt2 = wt2_.update(*wt1);
  if (!wt2) return std::nullopt;
  out[0] = *wt1;
  out[1] = *wt2;
  return *wt1;
}

std::expected<ElderRay, core::IndicatorError> ElderRay::create(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return ElderRay(period);
}

}  // namespace velmor::indicators
