/*
 * Builds the four candle envelopes from shared helpers. check_scaled validates the multiplier and
 * then each period in argument order. band spreads atr * k on either side of a centre before
 * publish_envelope writes the three lines. Each update steps every inner average it owns on every
 * candle and publishes only once all of them answer.
 */
#include "indicators/candle/envelopes.hpp"

#include <algorithm>
#include <cmath>

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// The multiplier first, then each period in turn.
Check check_scaled(double k, std::uint64_t p0) {
  if (auto ok = check_multiplier(k); !ok) return ok;
  return check_period(p0);
}
Check check_scaled(double k, std::uint64_t p0, std::uint64_t p1) {
  // The second period is checked only after the multiplier and the first period pass, so its error
  // comes last.
  if (auto ok = check_scaled(k, p0); !ok) return ok;
  return check_period(p1);
}

// centre +- atr * k.
double band(double centre, double atr, double k, std::span<double, 3> out) {
  const double w = atr * k;
  return publish_envelope(centre + w, centre, centre - w, out);
}

}  // namespace

std::expected<Keltner, Error> Keltner::create(std::uint64_t ema_period, std::uint64_t atr_period, double k) {
  if (auto ok = check_scaled(k, ema_period, atr_period); !ok) return std::unexpected(ok.error());
  return Keltner(ema_period, atr_period, k);
}

std::optional<double> Keltner::update(const core::Candle& c, std::span<double, 3> out) {
  // Both step on every valid candle, whatever the other answers.
  const auto ema = ema_.update(c.close);
  const auto atr = atr_.update(c);
  if (!atr || !ema) return std::nullopt;
  return band(*ema, *atr, k_, out);
}

// The envelope is ready when the slower of the two is: EMA 20 and ATR 10 give 20.
std::uint64_t Keltner::warm_up() const noexcept { return std::max(ema_.period, atr_.n); }

std::expected<AtrBands, Error> AtrBands::create(std::uint64_t atr_period, double k) {
  if (auto ok = check_scaled(k, atr_period); !ok) return std::unexpected(ok.error());
  return AtrBands(atr_period, k);
}

std::optional<double> AtrBands::update(const core::Candle& c, std::span<double, 3> out) {
  const auto atr = atr_.update(c);
  if (!atr) return std::nullopt;
  // The centre is the raw close, so readiness depends on the ATR alone.
  return band(c.close, *atr, k_, out);
}

std::expected<StarcBands, Error> StarcBands::create(std::uint64_t sma_period, std::uint64_t atr_period, double k) {
  if (auto ok = check_scaled(k, sma_period, atr_period); !ok) return std::unexpected(ok.error());
  return StarcBands(sma_period, atr_period, k);
}

std::optional<double> StarcBands::update(const core::Candle& c, std::span<double, 3> out) {
  const auto sma = sma_.update(c.close);
  const auto atr = atr_.update(c);
  if (!atr || !sma) return std::nullopt;
  return band(*sma, *atr, k_, out);
}

// As with Keltner, this is the larger of the two periods.
std::uint64_t StarcBands::warm_up() const noexcept { return std::max(sma_.period(), atr_.n); }

std::expected<AccelerationBands, Error> AccelerationBands::create(std::uint64_t period, double factor) {
  if (auto ok = check_scaled(factor, period); !ok) return std::unexpected(ok.error());
  return AccelerationBands(period, factor);
}

std::optional<double> AccelerationBands::update(const core::Candle& c, std::span<double, 3> out) {
  const double s = c.high + c.low;
  // r is the range relative to high plus low. A zero sum cannot be divided by, so r falls to 0 and
  // both stretched values equal the raw high and low.
  const double r = s != 0.0 ? (c.high - c.low) / s : 0.0;
  const double up = std::fma(factor_, r, 1.0) * c.high;
  // For example, high 11, low 9 and factor 4 give r 0.1, up 1.4 * 11 = 15.4 and down 0.6 * 9 =
  // 5.4.
  const double down = std::fma(-factor_, r, 1.0) * c.low;
  const auto u = upper_.update(up);
  const auto m = middle_.update(c.close);
  const auto l = lower_.update(down);
  if (!u || !m || !l) return std::nullopt;
  return publish_envelope(*u, *m, *l, out);
}

}  // namespace velmor::indicators
