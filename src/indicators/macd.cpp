/*
 * Builds four MACD variants: classic, fixed-weight, zero-lag and volume-weighted. The classic one
 * uses three seeded exponential averages, and the fixed-weight one sets its 12 and 26 averages'
 * weights directly. The zero-lag one runs on zero-lag cores, and the volume-weighted one on
 * volume-weighted averages of the candle. Each update steps the fast and slow cores on every input
 * and takes their difference as the MACD line. It feeds that line to the signal core and, once all
 * three answer, publishes through publish_macd. The build functions read periods by position and
 * box each result for close or candle feeds.
 */
#include "indicators/macd.hpp"

#include <cmath>
#include <utility>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// Zero periods first, then the fast-below-slow rule, then each period
// against MAX_PERIOD in parameter order.
std::expected<void, Error> check_periods(std::uint64_t fast, std::uint64_t slow, std::uint64_t signal,
                                         std::string_view order_text) {
  // Zeros are tested before order, so fast 0 with slow 0 reports period_zero rather than the order
  // message.
  if (fast == 0 || slow == 0 || signal == 0) return std::unexpected(Error::period_zero());
  // Equal periods, such as 12 and 12, are refused too.
  if (fast >= slow) return std::unexpected(Error::invalid_period(order_text));
  // The order test comes first, so fast 5 with slow above MAX_PERIOD passes it and then fails here
  // with max_period.
  if (fast > core::MAX_PERIOD || slow > core::MAX_PERIOD || signal > core::MAX_PERIOD)
    return std::unexpected(Error::max_period());
  return {};
}

constexpr std::string_view FAST_SLOW = "fast period must be strictly less than slow period";
constexpr std::string_view ZERO_LAG_FAST_SLOW = "ZeroLagMACD fast period must be strictly less than slow";

}  // namespace

std::expected<MacdIndicator, Error> MacdIndicator::create(std::uint64_t fast, std::uint64_t slow,
                                                          std::uint64_t signal) {
  if (auto ok = check_periods(fast, slow, signal, FAST_SLOW); !ok) return std::unexpected(ok.error());
  return MacdIndicator(SeededEma(fast), SeededEma(slow), SeededEma(signal));
}

std::expected<MacdIndicator, Error> MacdIndicator::create_fix(std::uint64_t signal) {
  if (auto ok = check_period(signal); !ok) return std::unexpected(ok.error());
  // Only the signal period comes from the caller, so only it is checked.
  return MacdIndicator(SeededEma(12, 0.15, 0.85), SeededEma(26, 0.075, 0.925), SeededEma(signal));
}

std::optional<double> MacdIndicator::update(double x, std::span<double, 3> out) {
  // Both averages step on every close, whatever the first answers.
  const auto f = fast_.update(x);
  const auto s = slow_.update(x);
  // Nothing is published until the slower of the two averages has seeded.
  if (!f || !s) return std::nullopt;
  const double macd = *f - *s;
  // SeededEma does not test its input, so an infinite or NaN line must stop here or it would stay
  // in the signal average.
  if (!std::isfinite(macd)) return std::nullopt;
  const auto sig = signal_.update(macd);
  if (!sig) return std::nullopt;
  return publish_macd(macd, *sig, out);
}

std::uint64_t MacdIndicator::warm_up() const noexcept {
  // With slow 26 and signal 9 this gives 34. The first MACD value arrives at input 26 and the
  // signal needs 9 of them. The saturating calls keep huge periods from wrapping.
  return core::sat_sub(core::sat_add(slow_.period, signal_.period), 1);
}

std::expected<ZeroLagMacd, Error> ZeroLagMacd::create(std::uint64_t fast, std::uint64_t slow, std::uint64_t signal) {
  if (auto ok = check_periods(fast, slow, signal, ZERO_LAG_FAST_SLOW); !ok) return std::unexpected(ok.error());
  // The periods are checked, so the cores cannot refuse them.
  return ZeroLagMacd(*Zlema::create(fast), *Zlema::create(slow), *Zlema::create(signal));
}

std::optional<double> ZeroLagMacd::update(double x, std::span<double, 3> out) {
  const auto f = fast_.update(x);
  const auto s = slow_.update(x);
  if (!f || !s) return std::nullopt;
  const double macd = *f - *s;
  // The signal core refuses a non-finite macd itself.
  const auto sig = signal_.update(macd);
  if (!sig) return std::nullopt;
  return publish_macd(macd, *sig, out);
}

std::uint64_t ZeroLagMacd::warm_up() const noexcept {
  // Same rule as the classic MACD, but with each zero-lag core's own warm-up in place of its
  // period.
  return core::sat_sub(core::sat_add(slow_.warm_up(), signal_.warm_up()), 1);
}

std::expected<VolumeWeightedMacd, Error> VolumeWeightedMacd::create(std::uint64_t fast, std::uint64_t slow,
                                                                    std::uint64_t signal) {
  if (auto ok = check_periods(fast, slow, signal, FAST_SLOW); !ok) return std::unexpected(ok.error());
  return VolumeWeightedMacd(*Vwma::create(fast), *Vwma::create(slow), SeededEma(signal));
}

std::optional<double> VolumeWeightedMacd::update(const core::Candle& c, std::span<double, 3> out) {
  // Both averages weight the close by the candle's volume.
  const auto f = fast_.update(c.close, c.volume);
  const auto s = slow_.update(c.close, c.volume);
  if (!f || !s) return std::nullopt;
  const double macd = *f - *s;
  // Guards the signal core the same way as the classic MACD, since that core is again a SeededEma.
  if (!std::isfinite(macd)) return std::nullopt;
  const auto sig = signal_.update(macd);
  if (!sig) return std::nullopt;
  return publish_macd(macd, *sig, out);
}

std::uint64_t VolumeWeightedMacd::warm_up() const noexcept {
  return core::sat_sub(core::sat_add(slow_.period(), signal_.period), 1);
}

BuildResult build_macd(std::span<const Param> p) {
  // Parameters are read as fast, slow, signal in that order.
  return box_multi<MacdIndicator, CloseFeed>(MacdIndicator::create(p[0].count, p[1].count, p[2].count), MACD_OUTPUTS);
}
BuildResult build_macd_fix(std::span<const Param> p) {
  // Takes a single parameter, the signal period.
  return box_multi<MacdIndicator, CloseFeed>(MacdIndicator::create_fix(p[0].count), MACD_OUTPUTS);
}
BuildResult build_zero_lag_macd(std::span<const Param> p) {
  return box_multi<ZeroLagMacd, CloseFeed>(ZeroLagMacd::create(p[0].count, p[1].count, p[2].count), MACD_OUTPUTS);
}
BuildResult build_volume_weighted_macd(std::span<const Param> p) {
  return box_multi<VolumeWeightedMacd, CandleFeed>(VolumeWeightedMacd::create(p[0].count, p[1].count, p[2].count),
                                                   MACD_OUTPUTS);
}

}  // namespace velmor::indicators
