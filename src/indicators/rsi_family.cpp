#include "indicators/rsi_family.hpp"

#include <memory>
#include <utility>

#include "indicators/cmo.hpp"
#include "indicators/connors_rsi.hpp"
#include "indicators/derivative_oscillator.hpp"
#include "indicators/fisher_rsi.hpp"
#include "indicators/stoch_rsi.hpp"
#include "indicators/wilder.hpp"

namespace velmor::indicators {

namespace {

// Constructor outcome to adapter (warm-up from the state), or the
// constructor's error unchanged.
template <class Core>
BuildResult wrap(std::expected<Core, core::IndicatorError> s) {
  if (!s) return std::unexpected(s.error());
  const std::uint64_t warm_up = s->warm_up();
  return std::make_unique<CloseAdapter<Core>>(std::move(*s), warm_up);
}

}  // namespace

BuildResult build_rsi(std::span<const Param> p) {
  auto s = Rsi::create(p[0].count);
  if (!s) return std::unexpected(s.error());
  return std::make_unique<CloseAdapter<Rsi>>(std::move(*s), p[0].count + 1);
}

BuildResult build_fisher_rsi(std::span<const Param> p) { return wrap(FisherRsi::create(p[0].count)); }

BuildResult build_stoch_rsi(std::span<const Param> p) { return wrap(StochRsi::create(p[0].count, p[1].count)); }

BuildResult build_connors_rsi(std::span<const Param> p) {
  return wrap(ConnorsRsi::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_derivative_oscillator(std::span<const Param> p) {
  return wrap(DerivativeOscillator::create(p[0].count, p[1].count, p[2].count, p[3].count));
}

BuildResult build_cmo(std::span<const Param> p) { return wrap(Cmo::create(p[0].count)); }

}  // namespace velmor::indicators
