/*
 * Build functions for the MACD-style oscillators. Each one reads its parameters by position from p
 * and lets the type's create, or an inline check, refuse bad periods. It then boxes the result as
 * a single-output indicator fed by closes.
 */
#include "indicators/macd_oscillators.hpp"

#include <memory>
#include <utility>

#include "indicators/apo.hpp"
#include "indicators/coppock.hpp"
#include "indicators/elder_impulse.hpp"
#include "indicators/macd_histogram.hpp"
#include "indicators/pmo.hpp"
#include "indicators/ppo.hpp"
#include "indicators/stc.hpp"
#include "indicators/trix.hpp"
#include "indicators/tsi.hpp"

namespace velmor::indicators {

BuildResult build_apo(std::span<const Param> p) {
  return box_single<Apo, CloseFeed>(Apo::create(p[0].count, p[1].count));
}

BuildResult build_ppo(std::span<const Param> p) {
  return box_single<Ppo, CloseFeed>(Ppo::create(p[0].count, p[1].count));
}

BuildResult build_ppo_histogram(std::span<const Param> p) {
  return box_single<PpoHistogram, CloseFeed>(PpoHistogram::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_macd_histogram(std::span<const Param> p) {
  return box_single<MacdHistogram, CloseFeed>(MacdHistogram::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_stc(std::span<const Param> p) {
  // The fourth parameter is read as a number, not a count.
  return box_single<Stc, CloseFeed>(Stc::create(p[0].count, p[1].count, p[2].count, p[3].number));
}

BuildResult build_coppock(std::span<const Param> p) {
  return box_single<Coppock, CloseFeed>(Coppock::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_trix(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  // Trix is built by its constructor here, so the period is checked before construction.
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return box_single<Trix, CloseFeed>(Trix(n));
}

BuildResult build_tsi(std::span<const Param> p) {
  const std::uint64_t p0 = p[0].count;
  const std::uint64_t p1 = p[1].count;
  // Both periods are checked for zero before either is checked against MAX_PERIOD. So p0 of 0 with
  // p1 above the limit reports period_zero.
  if (p0 == 0 || p1 == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (p0 > core::MAX_PERIOD || p1 > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return box_single<Tsi, CloseFeed>(Tsi(p0, p1));
}

BuildResult build_pmo(std::span<const Param> p) {
  return box_single<Pmo, CloseFeed>(Pmo::create(p[0].count, p[1].count));
}

BuildResult build_elder_impulse(std::span<const Param> p) {
  // Four counts are passed on, all validated by ElderImpulse::create.
  return box_single<ElderImpulse, CloseFeed>(ElderImpulse::create(p[0].count, p[1].count, p[2].count, p[3].count));
}

}  // namespace velmor::indicators
