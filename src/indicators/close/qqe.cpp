/*
 * Runs the close through an RSI, smooths the RSI with a seeded exponential average, and averages
 * the absolute bar-to-bar changes of that line twice over the Wilder length. The result times the
 * factor sets a band below and above the line. A side ratchets toward the line while the line
 * stays beyond it, the trend flips when the line crosses the opposite side, and the side matching
 * the trend is the trailing line. A missing stage value gives nothing for the bar.
 */
#include "indicators/close/qqe.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

// Both change averages use 2 n - 1, where n is the RSI period.
Qqe::Qqe(Rsi rsi, std::uint64_t smoothing, double factor)
    : rsi_(rsi),
      rsi_ma_(smoothing),
      atr_rsi_(2 * rsi.period() - 1),
      atr_smooth_(2 * rsi.period() - 1),
      factor_(factor),
      warm_up_(5 * rsi.period() + smoothing - 3) {}

std::expected<Qqe, core::IndicatorError> Qqe::create(std::uint64_t rsi_period, std::uint64_t smoothing,
                                                     double factor) {
  // Zero lengths first, then the factor, then the RSI's own limits, then the smoothing limit.
  if (auto ok = check_nonzero({rsi_period, smoothing}); !ok) return std::unexpected(ok.error());
  if (!(std::isfinite(factor) && factor > 0.0))
    return std::unexpected(core::IndicatorError::invalid_period("QQE factor must be a finite positive value"));
  auto rsi = Rsi::create(rsi_period);
  if (!rsi) return std::unexpected(rsi.error());
  if (auto ok = check_max({smoothing}); !ok) return std::unexpected(ok.error());
  // The Wilder length 2 n - 1 must stay exact in a float weight.
  if (2 * rsi_period - 1 >= 16'777'216) return std::unexpected(core::IndicatorError::max_period());
  return Qqe(*rsi, smoothing, factor);
}

std::optional<double> Qqe::update(double c, std::span<double, 2> out) {
  const auto r = rsi_.update(c);
  if (!r || !std::isfinite(*r)) return std::nullopt;
  const auto ma = rsi_ma_.update(*r);
  if (!ma) return std::nullopt;
  const double rsi_ma = *ma;
  // The first smoothed value has no predecessor to difference against, so it is only stored.
  if (!prev_rsi_ma_) {
    prev_rsi_ma_ = rsi_ma;
    return std::nullopt;
  }
  const double previous = *prev_rsi_ma_;
  const double delta = rsi_ma - previous;
  // Stored before the later checks, so the next delta starts from this bar even when this bar
  // gives nothing.
  prev_rsi_ma_ = rsi_ma;
  if (!std::isfinite(delta)) return std::nullopt;
  const auto atr = atr_rsi_.update(std::fabs(delta));
  if (!atr || !std::isfinite(*atr)) return std::nullopt;
  const auto smooth = atr_smooth_.update(*atr);
  if (!smooth) return std::nullopt;
  const double dar = *smooth * factor_;
  const double new_long = rsi_ma - dar;
  const double new_short = rsi_ma + dar;
  double trailing = new_long;
  if (!bands_) {
    bands_ = Bands{new_long, new_short, 1.0};
  } else {
    const Bands prev = *bands_;
    // The long side rises with new_long only while the line stayed above it on both bars;
    // otherwise it resets to new_long.
    const double long_band =
        previous > prev.long_band && rsi_ma > prev.long_band ? core::nan_max(prev.long_band, new_long) : new_long;
    const double short_band = previous < prev.short_band && rsi_ma < prev.short_band
                                  ? core::nan_min(prev.short_band, new_short)
                                  : new_short;
    double trend = prev.trend;
    // The trend starts at 1 and changes only on a crossing, so the trailing line begins on the
    // long side.
    if (previous <= prev.short_band && rsi_ma > prev.short_band) trend = 1.0;
    else if (previous >= prev.long_band && rsi_ma < prev.long_band) trend = -1.0;
    trailing = trend > 0.0 ? long_band : short_band;
    bands_ = Bands{long_band, short_band, trend};
  }
  // Both outputs are written only on bars that return a value.
  out[0] = rsi_ma;
  out[1] = trailing;
  return rsi_ma;
}

}  // namespace velmor::indicators
