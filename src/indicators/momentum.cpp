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

template <class Core>
BuildResult boxed(Core c) {
  const std::uint64_t warm_up = c.warm_up();
  return std::make_unique<CloseAdapter<Core>>(std::move(c), warm_up);
}

// Constructor outcome to adapter, or the constructor's error unchanged.
template <class Core, class State>
BuildResult wrap(std::expected<State, core::IndicatorError> s) {
  if (!s) return std::unexpected(s.error());
  return boxed(Core(std::move(*s)));
}

}  // namespace

BuildResult build_mom(std::span<const Param> p) { return wrap<Mom>(LookBack::create(p[0].count)); }
BuildResult build_roc(std::span<const Param> p) { return wrap<Roc>(LookBack::create(p[0].count)); }
BuildResult build_rocp(std::span<const Param> p) { return wrap<Rocp>(LookBack::create(p[0].count)); }
BuildResult build_rocr(std::span<const Param> p) { return wrap<Rocr>(LookBack::create(p[0].count)); }
BuildResult build_rocr100(std::span<const Param> p) { return wrap<Rocr100>(LookBack::create(p[0].count)); }
BuildResult build_log_return(std::span<const Param> p) { return wrap<LogReturn>(LookBack::create(p[0].count)); }

BuildResult build_disparity_index(std::span<const Param> p) {
  return wrap<DisparityIndex>(DisparityIndex::create(p[0].count));
}

BuildResult build_dpo(std::span<const Param> p) { return wrap<Dpo>(Dpo::create(p[0].count)); }

BuildResult build_tii(std::span<const Param> p) { return wrap<Tii>(Tii::create(p[0].count, p[1].count)); }

BuildResult build_vertical_horizontal_filter(std::span<const Param> p) {
  return wrap<VerticalHorizontalFilter>(VerticalHorizontalFilter::create(p[0].count));
}

BuildResult build_polarized_fractal_efficiency(std::span<const Param> p) {
  return wrap<PolarizedFractalEfficiency>(PolarizedFractalEfficiency::create(p[0].count, p[1].count));
}

}  // namespace velmor::indicators
