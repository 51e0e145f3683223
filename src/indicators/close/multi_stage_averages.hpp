#pragma once
// Averages of averages that cut the lag of a single one: "Dema", "Tema",
// "T3" and "GeneralizedDema" chain exponential stages, "Hma" combines
// weighted rings and "Ehma" does the same on exponential averages. The
// zero-lag "Zlema" core lives in zlema.hpp.
#include <array>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/averages.hpp"

namespace velmor::indicators {

// Steps stages[0] with x and each later stage with the one before, up to
// count stages; gives nothing once a stage gives nothing, or when a value
// that would feed a further stage is not finite (later stages untouched).
template <std::size_t N>
bool step_chain(std::array<SeededEma, N>& stages, double x, std::size_t count, std::array<double, N>& out) {
  double in = x;
  for (std::size_t i = 0; i < count; ++i) {
    const auto v = stages[i].update(in);
    if (!v) return false;
    out[i] = *v;
    if (i + 1 < count && !std::isfinite(*v)) return false;
    in = *v;
  }
  return true;
}

// Two stages: value (e1 + e1) - e2.
class Dema {
 public:
  static std::expected<Dema, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 2 * n_ - 1; }

 private:
  explicit Dema(std::uint64_t n) : stages_{SeededEma(n), SeededEma(n)}, n_(n) {}
  std::array<SeededEma, 2> stages_;
  std::uint64_t n_;
};

// Three stages: ((3 e1) - (3 e2)) + e3.
class Tema {
 public:
  static std::expected<Tema, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 3 * n_ - 2; }

 private:
  explicit Tema(std::uint64_t n) : stages_{SeededEma(n), SeededEma(n), SeededEma(n)}, n_(n) {}
  std::array<SeededEma, 3> stages_;
  std::uint64_t n_;
};

// Six stages, the last four weighted by coefficients of the volume factor.
class T3 {
 public:
  // Period 0, then above MAX_PERIOD, then a volume factor outside [0, 1].
  static std::expected<T3, core::IndicatorError> create(std::uint64_t n, double v);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 6 * n_ - 5; }
  std::array<double, 4> coefficients() const noexcept { return {c1_, c2_, c3_, c4_}; }

 private:
  T3(std::uint64_t n, double v);
  std::array<SeededEma, 6> stages_;
  std::uint64_t n_;
  double c1_, c2_, c3_, c4_;
};

// Two stages blended by the volume factor: e1 (1 + v) - e2 v.
class GeneralizedDema {
 public:
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 2 * n_ - 1; }

 private:
  friend std::expected<GeneralizedDema, core::IndicatorError> create_generalized_dema(std::uint64_t, double);
  GeneralizedDema(std::uint64_t n, double v) : stages_{SeededEma(n), SeededEma(n)}, n_(n), v_(v) {}
  std::array<SeededEma, 2> stages_;
  std::uint64_t n_;
  double v_;
};

// The factory's own construction: period 0, then above MAX_PERIOD, then a
// volume factor outside [0, 1].
std::expected<GeneralizedDema, core::IndicatorError> create_generalized_dema(std::uint64_t n, double v);

// The half and root lengths of the Hull averages: max(n / 2, 1) and
// max(round(sqrt(n)), 1).
std::uint64_t hull_half(std::uint64_t n);
std::uint64_t hull_root(std::uint64_t n);

// Weighted rings of n / 2 and n, their difference smoothed over sqrt(n).
class Hma {
 public:
  static std::expected<Hma, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return n_ + root_.period() - 1; }

 private:
  Hma(Wma h, Wma full, Wma root, std::uint64_t n) : half_(h), full_(full), root_(root), n_(n) {}
  Wma half_, full_, root_;
  std::uint64_t n_;
};

// The Hull construction on exponential averages.
class Ehma {
 public:
  static std::expected<Ehma, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return n_ + root_.period - 1; }

 private:
  explicit Ehma(std::uint64_t n) : half_(hull_half(n)), full_(n), root_(hull_root(n)), n_(n) {}
  SeededEma half_, full_, root_;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
