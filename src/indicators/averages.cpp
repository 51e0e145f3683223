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

// The period p0 is both the constructor's argument and the warm-up; the
// constructor's error passes unchanged.
template <class Core, class Create>
BuildResult by_period(std::span<const Param> p, Create create) {
  const std::uint64_t n = p[0].count;
  auto s = create(n);
  if (!s) return std::unexpected(s.error());
  return boxed(Core(std::move(*s)), n);
}

}  // namespace

BuildResult build_sma(std::span<const Param> p) { return by_period<Sma>(p, Sma::create); }

BuildResult build_ema(std::span<const Param> p) {
  // Ema has no constructor of its own: the checks are made here.
  const std::uint64_t n = p[0].count;
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return boxed(Ema(n), n);
}

BuildResult build_wma(std::span<const Param> p) { return by_period<Wma>(p, Wma::create); }
BuildResult build_smma(std::span<const Param> p) { return by_period<Smma>(p, SeedState::create); }
BuildResult build_trima(std::span<const Param> p) { return by_period<Trima>(p, Trima::create); }
BuildResult build_mcginley_dynamic(std::span<const Param> p) { return by_period<McGinleyDynamic>(p, SeedState::create); }

}  // namespace velmor::indicators
