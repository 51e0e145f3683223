/*
 * Turns each (open, high, low, close) into a Heikin-Ashi candle through HeikinAshiChain, which
 * keeps the previous result. The smoothed form first averages the four prices separately and feeds
 * them to the chain only once all four averages have seeded.
 */
#include "indicators/candle/heikin_ashi.hpp"

#include "core/numeric.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

double HeikinAshiChain::step(double open, double high, double low, double close, std::span<double, 4> out) {
  // The first candle has no predecessor, so its open is the midpoint of its own open and close.
  const double ha_open = previous_ ? core::overflow_safe_midpoint((*previous_)[0], (*previous_)[3])
                                   : core::overflow_safe_midpoint(open, close);
  // Prices 10, 12, 9 and 11 give a close of 10.5.
  const double ha_close = (((open + high) + low) + close) * 0.25;
  const double ha_high = core::nan_max(core::nan_max(high, ha_open), ha_close);
  const double ha_low = core::nan_min(core::nan_min(low, ha_open), ha_close);
  // Kept for the next candle's open.
  previous_ = std::array<double, 4>{ha_open, ha_high, ha_low, ha_close};
  out[0] = ha_open;
  out[1] = ha_high;
  out[2] = ha_low;
  out[3] = ha_close;
  return ha_open;
}

std::expected<SmoothedHeikinAshi, core::IndicatorError> SmoothedHeikinAshi::create(std::uint64_t period) {
  // The zero check stays: a zero-period average would never seed.
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return SmoothedHeikinAshi(period);
}

std::optional<double> SmoothedHeikinAshi::update(const core::Candle& c, std::span<double, 4> out) {
  // All four step on every candle, so they seed together.
  const auto o = open_.update(c.open);
  const auto h = high_.update(c.high);
  const auto l = low_.update(c.low);
  const auto cl = close_.update(c.close);
  // No chain step happens before seeding, so the first smoothed candle opens from the averaged
  // prices.
  if (!o || !h || !l || !cl) return std::nullopt;
  return chain_.step(*o, *h, *l, *cl, out);
}

}  // namespace velmor::indicators
