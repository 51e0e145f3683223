/*
 * Builders that turn a parameter list into a boxed indicator fed with closes. The six look-back
 * kinds go through look_back, which checks the period once with LookBack::create, returns its
 * error unchanged and wraps the checked state in the chosen core. The other kinds hand their own
 * create result to box_single. p must hold at least one parameter, and two for build_tii and
 * build_polarized_fractal_efficiency, since every builder reads p[0].count and those two also read
 * p[1].count.
 */
#include "indicators/momentum.hpp"

#include <memory>
#include <utility>

#include "indicators/disparity_index.hpp"
#include "indicators/dpo.hpp"
#include "indicators/log_return.hpp"
#include "indicators/mom.hpp"
#include "indicators/polarized_fractal_efficiency.hpp"
#include "indicators/roc.hpp"
#include "indicators/rocp.hpp"
#include "indicators/rocr.hpp"
#include "indicators/rocr100.hpp"
#include "indicators/tii.hpp"
#include "indicators/vertical_horizontal_filter.hpp"

namespace velmor::indicators {

namespace {

// The look-back types share one checked state, each in its own core.
template <class Core>
BuildResult look_back(std::uint64_t n) {
  auto s = LookBack::create(n);
  // An invalid period stops here, before any core is built.
  if (!s) return std::unexpected(s.error());
  return box_single<Core, CloseFeed>(Core(std::move(*s)));
}

}  // namespace

BuildResult build_mom(std::span<const Param> p) { return look_back<Mom>(p[0].count); }
BuildResult build_roc(std::span<const Param> p) { return look_back<Roc>(p[0].count); }
BuildResult build_rocp(std::span<const Param> p) { return look_back<Rocp>(p[0].count); }
BuildResult build_rocr(std::span<const Param> p) { return look_back<Rocr>(p[0].count); }
BuildResult build_rocr100(std::span<const Param> p) { return look_back<Rocr100>(p[0].count); }
BuildResult build_log_return(std::span<const Param> p) { return look_back<LogReturn>(p[0].count); }

BuildResult build_disparity_index(std::span<const Param> p) {
  return box_single<DisparityIndex, CloseFeed>(DisparityIndex::create(p[0].count));
}

BuildResult build_dpo(std::span<const Param> p) { return box_single<Dpo, CloseFeed>(Dpo::create(p[0].count)); }

BuildResult build_tii(std::span<const Param> p) {
  return box_single<Tii, CloseFeed>(Tii::create(p[0].count, p[1].count));
}

BuildResult build_vertical_horizontal_filter(std::span<const Param> p) {
  return box_single<VerticalHorizontalFilter, CloseFeed>(VerticalHorizontalFilter::create(p[0].count));
}

BuildResult build_polarized_fractal_efficiency(std::span<const Param> p) {
  // Both counts are passed in list order.
  return box_single<PolarizedFractalEfficiency, CloseFeed>(PolarizedFractalEfficiency::create(p[0].count, p[1].count));
}

}  // namespace velmor::indicators
