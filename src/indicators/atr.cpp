/*
 * Builds the boxed ATR and NATR indicators from the first parameter's count, checking the period
 * before any Wilder state is made.
 */
#include "indicators/atr.hpp"

#include <memory>

namespace velmor::indicators {

namespace {

template <class Core>
BuildResult build(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // The period serves both as the Wilder state's length and as the adapter's warm-up.
  return std::make_unique<CandleAdapter<Core>>(Core{AtrState(n)}, n);
}

}  // namespace

BuildResult build_atr(std::span<const Param> p) { return build<Atr>(p[0].count); }
BuildResult build_natr(std::span<const Param> p) { return build<Natr>(p[0].count); }

}  // namespace velmor::indicators
