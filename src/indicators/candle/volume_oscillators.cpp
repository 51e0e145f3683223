/*
 * Validates parameters and steps the volume oscillators. Each factory checks its periods before
 * building the object, and most updates first record the previous close or volume, returning
 * nothing on the first candle. Each derived value is fed to every average the type has before any
 * result is tested, so the averages stay in step. Zero denominators give a fixed 0 or 50 instead
 * of a division.
 */
#include "indicators/candle/volume_oscillators.hpp"

#include <cmath>

#include "core/numeric.hpp"
#include "indicators/framework/money_flow.hpp"

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// A period 0, then fast >= slow with the type's text, then a period above
// MAX_PERIOD.
Check check_ordered(std::uint64_t fast, std::uint64_t slow, std::string_view text) {
  // The order of the checks decides which error is reported when several apply.
  if (auto ok = check_nonzero({fast, slow}); !ok) return ok;
  // Equal periods are rejected too: fast 10 with slow 10 fails.
  if (fast >= slow) return std::unexpected(Error::invalid_period(text));
  return check_max({fast, slow});
}

}  // namespace

std::expected<ForceIndex, Error> ForceIndex::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return ForceIndex(n);
}

std::optional<double> ForceIndex::update(const core::Candle& c) {
  const auto prev = prev_close_;
  prev_close_ = c.close;
  if (!prev) return std::nullopt;
  // Volume 1000 with the close moving from 10 to 10.5 gives a force of 500.
  const double force = c.volume * (c.close - *prev);
  // An overflowing force would poison the average for good.
  if (!std::isfinite(force)) return std::nullopt;
  return ema_.update(force);
}

// Adds one candle because the first only records its close.
std::uint64_t ForceIndex::warm_up() const noexcept { return core::sat_add(ema_.period, 1); }

std::expected<Vzo, Error> Vzo::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Vzo(n);
}

std::optional<double> Vzo::update(const core::Candle& c) {
  const auto prev = prev_close_;
  prev_close_ = c.close;
  if (!prev) return std::nullopt;
  // Volume counts +v on a higher close, -v on a lower one and 0 on an unchanged close.
  const double sv = c.close > *prev ? c.volume : c.close < *prev ? -c.volume : 0.0;
  const auto s = signed_.update(sv);
  const auto v = volume_.update(c.volume);
  // Both averages have already taken this bar, so a result appears only when both have one.
  if (!s || !v) return std::nullopt;
  // A zero smoothed volume gives 0 rather than dividing.
  if (*v == 0.0) return 0.0;
  return (*s * 100.0) / *v;
}

std::uint64_t Vzo::warm_up() const noexcept { return core::sat_add(volume_.period, 1); }

std::expected<ChaikinOscillator, Error> ChaikinOscillator::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_ordered(fast, slow, "Chaikin Oscillator needs fast < slow"); !ok)
    return std::unexpected(ok.error());
  return ChaikinOscillator(fast, slow);
}

std::optional<double> ChaikinOscillator::update(const core::Candle& c) {
  // line_ keeps its old value unless the new sum is finite.
  const double line = line_ + money_flow_volume(c);
  // A non-finite line is not kept: later bars go on from the last finite one.
  if (!std::isfinite(line)) return std::nullopt;
  line_ = line;
  const auto f = fast_.update(line);
  const auto s = slow_.update(line);
  if (!f || !s) return std::nullopt;
  return *f - *s;
}

std::expected<VolumeOscillator, Error> VolumeOscillator::create(std::uint64_t fast, std::uint64_t slow) {
  if (auto ok = check_ordered(fast, slow, "VolumeOscillator needs fast < slow"); !ok)
    return std::unexpected(ok.error());
  return VolumeOscillator(fast, slow);
}

std::optional<double> VolumeOscillator::update(const core::Candle& c) {
  const auto f = fast_.update(c.volume);
  const auto s = slow_.update(c.volume);
  if (!f || !s) return std::nullopt;
  // A zero slow average gives 0 rather than dividing.
  if (*s == 0.0) return 0.0;
  return ((*f - *s) * 100.0) / *s;
}

std::expected<TwiggsMoneyFlow, Error> TwiggsMoneyFlow::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return TwiggsMoneyFlow(n);
}

std::optional<double> TwiggsMoneyFlow::update(const core::Candle& c) {
  const auto prev = prev_close_;
  prev_close_ = c.close;
  if (!prev) return std::nullopt;
  const double th = core::nan_max(c.high, *prev);
  const double tl = core::nan_min(c.low, *prev);
  const double range = th - tl;
  // The true high and low include the previous close. With a previous close of 9, high 10, low 9.5
  // and close 10, the range is 10 - 9 = 1 and ad = (20 - 10 - 9) * volume = volume. A zero range
  // adds 0.
  const double ad = range > 0.0 ? (((c.close + c.close) - th) - tl) * c.volume / range : 0.0;
  if (pair_.seeded) {
    // Steps by s + (x - s) / n. Seeding fills both sums at once, so the pair is never half-seeded.
    pair_.s1 = pair_.s1 + (ad - pair_.s1) / pair_.n;
    pair_.s2 = pair_.s2 + (c.volume - pair_.s2) / pair_.n;
  } else if (!pair_.seed(ad, c.volume)) {
    return std::nullopt;
  }
  // With no smoothed volume the flow is 0.
  if (pair_.s2 == 0.0) return 0.0;
  return pair_.s1 / pair_.s2;
}

std::uint64_t TwiggsMoneyFlow::warm_up() const noexcept { return core::sat_add(pair_.count_to, 1); }

std::expected<VolumeRsi, Error> VolumeRsi::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return VolumeRsi(n);
}

std::optional<double> VolumeRsi::update(const core::Candle& c) {
  const auto prev = prev_volume_;
  prev_volume_ = c.volume;
  if (!prev) return std::nullopt;
  const double change = c.volume - *prev;
  const double gain = change > 0.0 ? change : 0.0;
  const double loss = change < 0.0 ? -change : 0.0;
  if (pair_.seeded) {
    // Steps by (x + (n - 1) * s) / n, the same smoothing rounded differently from TwiggsMoneyFlow.
    pair_.s1 = (gain + n_minus_1_ * pair_.s1) / pair_.n;
    pair_.s2 = (loss + n_minus_1_ * pair_.s2) / pair_.n;
  } else if (!pair_.seed(gain, loss)) {
    return std::nullopt;
  }
  const double total = pair_.s1 + pair_.s2;
  // Unchanged volume on every bar leaves both sums 0 and gives 50.
  if (total == 0.0) return 50.0;
  return (pair_.s1 / total) * 100.0;
}

// Adds one candle because the first only records its volume.
std::uint64_t VolumeRsi::warm_up() const noexcept { return core::sat_add(pair_.count_to, 1); }

}  // namespace velmor::indicators
