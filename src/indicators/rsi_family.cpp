/*
 * Builds boxed RSI-family indicators from positional parameters, reading each period from its
 * count field. The RSI is wrapped in a close adapter by hand; the rest go through box_single with
 * a close feed.
 */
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

BuildResult build_rsi(std::span<const Param> p) {
  auto s = Rsi::create(p[0].count);
  // A create error is returned as the builder's own error before any adapter is made.
  if (!s) return std::unexpected(s.error());
  // The adapter also gets the period plus one, so a period of 14 passes 15.
  return std::make_unique<CloseAdapter<Rsi>>(std::move(*s), p[0].count + 1);
}

BuildResult build_fisher_rsi(std::span<const Param> p) {
  return box_single<FisherRsi, CloseFeed>(FisherRsi::create(p[0].count));
}

BuildResult build_stoch_rsi(std::span<const Param> p) {
  return box_single<StochRsi, CloseFeed>(StochRsi::create(p[0].count, p[1].count));
}

BuildResult build_connors_rsi(std::span<const Param> p) {
  return box_single<ConnorsRsi, CloseFeed>(ConnorsRsi::create(p[0].count, p[1].count, p[2].count));
}

BuildResult build_derivative_oscillator(std::span<const Param> p) {
  return box_single<DerivativeOscillator, CloseFeed>(
      DerivativeOscillator::create(p[0].count, p[1].count, p[2].count, p[3].count));
}

BuildResult build_cmo(std::span<const Param> p) { return box_single<Cmo, CloseFeed>(Cmo::create(p[0].count)); }

}  // namespace velmor::indicators
