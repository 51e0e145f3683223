/*
 * Builds the recursive close filters, where each create checks its period or parameter and returns
 * an IndicatorError instead of an object when a check fails. The one-period filters share
 * check_period, and the two-period filters test zero, then order, then the bound. The bandpass
 * computes its two coefficients here and hands them to BandpassStep. The Laguerre RSI seeds its
 * four stages from the first close and steps them on every later close.
 */
#include "indicators/close/ehlers_filters.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

std::expected<SuperSmoother, core::IndicatorError> SuperSmoother::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return SuperSmoother(n);
}

std::expected<HighpassFilter, core::IndicatorError> HighpassFilter::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return HighpassFilter(n);
}

std::expected<Decycler, core::IndicatorError> Decycler::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Decycler(n);
}

// The order is checked before the slow period's bound.
std::expected<DecyclerOscillator, core::IndicatorError> DecyclerOscillator::create(std::uint64_t fast,
                                                                                   std::uint64_t slow) {
  if (fast == 0 || slow == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (fast >= slow)
    return std::unexpected(core::IndicatorError::invalid_period("fast period must be strictly less than slow period"));
  if (slow > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return DecyclerOscillator(fast, slow);
}

std::expected<RoofingFilter, core::IndicatorError> RoofingFilter::create(std::uint64_t lp_period,
                                                                         std::uint64_t hp_period) {
  if (lp_period == 0 || hp_period == 0) return std::unexpected(core::IndicatorError::period_zero());
  if (lp_period >= hp_period)
    return std::unexpected(core::IndicatorError::invalid_period("lp_period must be strictly less than hp_period"));
  // Only the shorter period is tested against MAX_PERIOD, and the check above guarantees hp_period
  // is larger.
  if (lp_period > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return RoofingFilter(lp_period, hp_period);
}

// A short period with a wide bandwidth gives unstable coefficients; they
// are kept as defined, so such a filter's values grow until they overflow.
std::expected<BandpassFilter, core::IndicatorError> BandpassFilter::create(std::uint64_t n, double bandwidth) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // The negated test also rejects a NaN bandwidth, since every comparison with NaN is false.
  if (!(bandwidth > 0.0 && bandwidth < 1.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("bandpass bandwidth must be in (0, 1)"));
  const double nf = static_cast<double>(n);
  // beta = cos(2 pi / n); for example, n = 20 gives cos(0.314), about 0.951.
  const double beta = std::cos(6.283185307179586 / nf);
  const double g = 1.0 / std::cos((12.566370614359172 * bandwidth) / nf);
  // g = 1 / cos(4 pi bw / n) and alpha = g - sqrt(g^2 - 1); for example, n = 20 and bw = 0.3 give
  // g ≈ 1.018 and alpha ≈ 0.827.
  const double alpha = g - std::sqrt(g * g + (-1.0));
  return BandpassFilter(BandpassStep(beta, alpha));
}

std::expected<LaguerreRsi, core::IndicatorError> LaguerreRsi::create(double gamma) {
  // The negated test rejects a NaN gamma along with values outside [0, 1].
  if (!(std::isfinite(gamma) && gamma >= 0.0 && gamma <= 1.0))
    return std::unexpected(core::IndicatorError::invalid_period("LaguerreRSI gamma must be a finite value in [0, 1]"));
  return LaguerreRsi(gamma);
}

std::optional<double> LaguerreRsi::update(double x) {
  if (!seeded_) {
    // Filling every stage with the first close makes all stages equal, so the first answer is the
    // neutral 50.
    stages_.fill(x);
    seeded_ = true;
    return 50.0;
  }
  // Products commute bit for bit: L * gamma is gamma * L.
  stages_.step(x, g_, h_);
  const auto [l0, l1, l2, l3] = stages_;
  double cu = 0.0;
  double cd = 0.0;
  // Each adjacent pair of stages adds its gap to cu when the nearer stage is at least the farther
  // one, and to cd otherwise; a tie adds zero to cu.
  const auto tally = [&](double a, double b) {
    if (a >= b) cu += a - b;
    else cd += b - a;
  };
  tally(l0, l1);
  tally(l1, l2);
  tally(l2, l3);
  // For example, stages 4, 3, 3, 2 give cu = 2 and cd = 0, so the result is 100. A zero or NaN
  // total returns 50.
  if (!(cu + cd > 0.0)) return 50.0;
  return std::min(std::max((cu * 100.0) / (cu + cd), 0.0), 100.0);
}

}  // namespace velmor::indicators
