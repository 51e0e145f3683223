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

namespace {

template <class Core>
BuildResult boxed(Core c) {
  const std::uint64_t warm_up = c.warm_up();
  return std::make_unique<CloseAdapter<Core>>(std::move(c), warm_up);
}

// Constructor outcome to adapter, or the constructor's error unchanged.
template <class Core>
BuildResult wrap(std::expected<Core, core::IndicatorError> s) {
  if (!s) return std::unexpected(s.error());
  return boxed(std::move(*s));
}

}  // namespace

BuildResult build_apo(std::span<const Param> p) { return wrap(Apo::create(p[0].count, p[1].count)); }

BuildResult build_ppo(std::span<const Param> p) { return wrap(Ppo::create(p[0].count, p[1].count)); }

BuildResult build_ppo_histogram(std::span<const Param> p) {
  return wrap(PpoHistogram::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_macd_histogram(std::span<const Param> p) {
  return wrap(MacdHistogram::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_stc(std::span<const Param> p) {
  return wrap(Stc::create(p[0].count, p[1].count, p[2].count, p[3].number));
}

BuildResult build_coppock(std::span<const Param> p) {
  return wrap(Coppock::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_trix(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return boxed(Trix(n));
}

BuildResult build_tsi(std::span<const Param> p) {
  const std::uint64_t p0 = p[0].count;
  const std::uint64_t p1 = p[1].count;
  if (p0 == 0 || p1 == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (p0 > core::MAX_PERIOD || p1 > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return boxed(Tsi(p0, p1));
}

BuildResult build_pmo(std::span<const Param> p) { return wrap(Pmo::create(p[0].count, p[1].count)); }

BuildResult build_elder_impulse(std::span<const Param> p) {
  return wrap(ElderImpulse::create(p[0].count, p[1].count, p[2].count, p[3].count));
}

}  // namespace velmor::indicators
