/*
 * Turns the AtrChannel band into exit stops. ChandelierExit publishes the channel's extremes
 * pulled in by the scaled ATR. ChandeKrollStop pushes those same two stops into q-bar extremes
 * windows and publishes their min and max. Both are built only through create.
 */
#include "indicators/candle/chandelier_exit.hpp"

#include "core/numeric.hpp"

namespace velmor::indicators {

std::expected<ChandelierExit, core::IndicatorError> ChandelierExit::create(std::uint64_t n, double m) {
  if (auto ok = check_multiplier(m); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return ChandelierExit(n, m);
}

std::optional<double> ChandelierExit::update(const core::Candle& c, std::span<double, 2> out) {
  const auto band = channel_.update(c, m_);
  if (!band) return std::nullopt;
  // The long stop sits below the highest high and the short stop above the lowest low: highest
  // 110, lowest 100, ATR 2 and m 3 give 104 and 106.
  out[0] = band->highest - band->width;
  out[1] = band->lowest + band->width;
  return out[0];
}

std::expected<ChandeKrollStop, core::IndicatorError> ChandeKrollStop::create(std::uint64_t p, double m,
                                                                             std::uint64_t q) {
  if (auto ok = check_multiplier(m); !ok) return std::unexpected(ok.error());
  // The second window is checked before the first.
  if (auto ok = check_period(q); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(p); !ok) return std::unexpected(ok.error());
  return ChandeKrollStop(p, m, q);
}

std::optional<double> ChandeKrollStop::update(const core::Candle& c, std::span<double, 2> out) {
  const auto band = channel_.update(c, m_);
  if (!band) return std::nullopt;
  high_stops_.push(band->highest - band->width);
  low_stops_.push(band->lowest + band->width);
  // Stops start entering these windows only once the channel answers, and nothing is published
  // until q of them are in.
  if (high_stops_.pushed() < q_) return std::nullopt;
  out[0] = low_stops_.min();
  out[1] = high_stops_.max();
  return out[0];
}

std::uint64_t ChandeKrollStop::warm_up() const noexcept {
  // With p 10 and q 9 this gives 18, because the channel's first band is also the first of the q
  // stops.
  return core::sat_sub(core::sat_add(channel_.atr.n, q_), 1);
}

}  // namespace velmor::indicators
