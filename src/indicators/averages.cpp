#include "indicators/averages.hpp"

#include <memory>

#include "indicators/ema.hpp"
#include "indicators/mcginley_dynamic.hpp"
#include "indicators/seed_state.hpp"
#include "indicators/sma.hpp"
#include "indicators/smma.hpp"
#include "indicators/trima.hpp"
#include "indicators/wma.hpp"

namespace velmor::indicators {

namespace {

template <class Core>
BuildResult boxed(Core c, std::uint64_t warm_up) {
  return std::make_unique<CloseAdapter<Core>>(std::move(c), warm_up);
}

// Constructor outcome to adapter, or the constructor's error unchanged.
template <class Core, class State>
BuildResult wrap(std::expected<State, core::IndicatorError> s, std::uint64_t warm_up) {
  if (!s) return std::unexpected(s.error());
  return boxed(Core(std::move(*s)), warm_up);
}

}  // namespace

BuildResult build_sma(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  return wrap<Sma>(Sma::create(n), n);
}

BuildResult build_ema(std::span<const Param> p) {
  // Ema has no constructor of its own: the checks are made here.
  const std::uint64_t n = p[0].count;
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return boxed(Ema(n), n);
}

BuildResult build_wma(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  return wrap<Wma>(Wma::create(n), n);
}

BuildResult build_smma(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  return wrap<Smma>(SeedState::create(n), n);
}

BuildResult build_trima(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  return wrap<Trima>(Trima::create(n), n);
}

BuildResult build_mcginley_dynamic(std::span<const Param> p) {
  const std::uint64_t n = p[0].count;
  return wrap<McGinleyDynamic>(SeedState::create(n), n);
}

}  // namespace velmor::indicators
