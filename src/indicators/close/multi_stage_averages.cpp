/*
 * Implements the factories and update steps of the multi-stage averages. Each factory checks the
 * period, and the volume factor where there is one, and returns the error before anything is
 * built. Each chained update refuses a non-finite close, runs it through seeded exponential stages
 * with step_chain, and combines the stage outputs linearly; it gives nothing until every stage it
 * uses has produced a value. Hma and Ehma instead run a half-length and a full-length average side
 * by side and smooth twice the half minus the full over a root length.
 */
#include "indicators/close/multi_stage_averages.hpp"

#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

namespace {

using Error = core::IndicatorError;

// NaN fails as well: only [0, 1] passes.
bool unit_interval(double v) { return v >= 0.0 && v <= 1.0; }

}  // namespace

std::expected<Dema, Error> Dema::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Dema(n);
}

std::optional<double> Dema::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  std::array<double, 2> e{};
  if (!step_chain(stages_, x, 2, e)) return std::nullopt;
  return (e[0] + e[0]) - e[1];
}

std::expected<Tema, Error> Tema::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Tema(n);
}

std::optional<double> Tema::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  std::array<double, 3> e{};
  if (!step_chain(stages_, x, 3, e)) return std::nullopt;
  return ((3.0 * e[0]) - (3.0 * e[1])) + e[2];
}

// The four coefficients always sum to 1, so a constant input comes back unchanged; with v = 0 only
// c4 = 1 remains and T3 is the third stage alone, and with v = 1 they are -1, 6, -12 and 8.
T3::T3(std::uint64_t n, double v)
    : stages_{SeededEma(n), SeededEma(n), SeededEma(n), SeededEma(n), SeededEma(n), SeededEma(n)}, n_(n) {
  const double q2 = v * v;
  const double q3 = v * q2;
  c1_ = -q3;
  c2_ = (3.0 * q2) + (3.0 * q3);
  c3_ = ((-6.0 * q2) - (3.0 * v)) - (3.0 * q3);
  c4_ = (((3.0 * v) + 1.0) + q3) + (3.0 * q2);
}

std::expected<T3, Error> T3::create(std::uint64_t n, double v) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // NaN fails unit_interval, and the factor is reported as a period error, after the period
  // checks.
  if (!unit_interval(v)) return std::unexpected(Error::invalid_period("T3 volume factor must be a finite value in [0.0, 1.0]"));
  return T3(n, v);
}

std::optional<double> T3::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  std::array<double, 6> e{};
  if (!step_chain(stages_, x, 6, e)) return std::nullopt;
  // e[2] through e[5] are the third to sixth stages; the first two only feed the later ones.
  return (((c2_ * e[4]) + (c1_ * e[5])) + (c3_ * e[3])) + (c4_ * e[2]);
}

std::expected<GeneralizedDema, Error> create_generalized_dema(std::uint64_t n, double v) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  if (!unit_interval(v)) return std::unexpected(Error::invalid_period("GD volume factor must be a finite value in [0.0, 1.0]"));
  return GeneralizedDema(n, v);
}

std::optional<double> GeneralizedDema::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  std::array<double, 2> e{};
  if (!step_chain(stages_, x, 2, e)) return std::nullopt;
  return (e[0] * (1.0 + v_)) - (e[1] * v_);
}

// For example, n = 9 gives 4, and n = 1 would give 0, which is raised to 1.
std::uint64_t hull_half(std::uint64_t n) { return n / 2 > 0 ? n / 2 : 1; }

// For example, n = 10 gives round(3.16) = 3; neither helper ever exceeds n for n >= 1, so the
// rings below never get a length above the checked period.
std::uint64_t hull_root(std::uint64_t n) {
  const auto s = core::saturating_cast<std::uint64_t>(std::round(std::sqrt(static_cast<double>(n))));
  return s > 0 ? s : 1;
}

std::expected<Hma, Error> Hma::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  // Each Wma::create result is dereferenced directly, since its length is at most the already
  // checked n.
  return Hma(*Wma::create(hull_half(n)), *Wma::create(n), *Wma::create(hull_root(n)), n);
}

std::optional<double> Hma::update(double x) {
  // Both rings take the close (each refuses a non-finite one).
  const auto a = half_.update(x);
  // Both rings are stepped before either result is tested, so the half ring keeps filling while
  // the full ring warms up.
  const auto b = full_.update(x);
  if (!a || !b) return std::nullopt;
  // The root ring gives nothing until it holds hull_root(n) differences, hence the warm-up of n +
  // root - 1.
  return root_.update((*a + *a) - *b);
}

std::expected<Ehma, Error> Ehma::create(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return Ehma(n);
}

std::optional<double> Ehma::update(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const auto eh = half_.update(x);
  const auto en = full_.update(x);
  if (!en || !eh) return std::nullopt;
  const double d = (*eh + *eh) - *en;
  // Twice a huge average minus another can overflow, and such a difference is kept out of the root
  // average.
  if (!std::isfinite(d)) return std::nullopt;
  return root_.update(d);
}

}  // namespace velmor::indicators
