#pragma once
// Wilder's directional movement as single-output types: "PlusDm",
// "MinusDm", "PlusDi", "MinusDi" and "Dx". Each primes on its first valid
// candle, seeds its smoothed sums with the plain sum of the first n raw
// values, then smooths as s = raw + (s - s / n), separately rounded.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"

namespace velmor::indicators {

// What the directional types keep of the previous valid candle.
struct PrevBar {
  double high;
  double low;
  double close;
};

enum class Direction : std::uint8_t { Plus, Minus };

// Raw movement of c against prev: equal moves give 0 to both directions.
inline double plus_dm(const core::Candle& c, const PrevBar& prev) {
  const double up = c.high - prev.high;
  const double down = prev.low - c.low;
  return (down < up && 0.0 < up) ? up : 0.0;
}
inline double minus_dm(const core::Candle& c, const PrevBar& prev) {
  const double up = c.high - prev.high;
  const double down = prev.low - c.low;
  return (up < down && 0.0 < down) ? down : 0.0;
}
template <Direction D>
double raw_dm(const core::Candle& c, const PrevBar& prev) {
  if constexpr (D == Direction::Plus) return plus_dm(c, prev);
  return minus_dm(c, prev);
}

// One Wilder step with the division, subtraction and addition rounded in
// that order.
inline double wilder_step(double smoothed, double raw, double n) { return raw + (smoothed - smoothed / n); }

// (part * 100) / whole, or 0 when whole is 0.
inline double percent_of(double part, double whole) { return whole == 0.0 ? 0.0 : (part * 100.0) / whole; }

// Which smoothed series a directional type keeps.
enum DmSeries : unsigned { kPlusDm = 1, kMinusDm = 2, kTrueRange = 4 };

// The one directional-movement step: primes on the first valid candle,
// seeds each kept series with the plain sum of its first n raw values, then
// smooths it with wilder_step. Series a type does not keep cost nothing.
template <unsigned S>
struct DirectionalStep {
  explicit DirectionalStep(std::uint64_t period) : n(period), n_f(static_cast<double>(period)) {}

  // True once the smoothed series are formed, from the (n + 1)-th candle.
  bool update(const core::Candle& c) {
    if (!prev) {
      prev = PrevBar{c.high, c.low, c.close};
      return false;
    }
    const PrevBar p = *prev;
    prev = PrevBar{c.high, c.low, c.close};
    // Written out per series: a loop over an array here costs the hot step
    // most of its speed.
    if (seeded) {
      if constexpr ((S & kPlusDm) != 0) smoothed[0] = wilder_step(smoothed[0], plus_dm(c, p), n_f);
      if constexpr ((S & kMinusDm) != 0) smoothed[1] = wilder_step(smoothed[1], minus_dm(c, p), n_f);
      if constexpr ((S & kTrueRange) != 0) smoothed[2] = wilder_step(smoothed[2], true_range(c, p.close), n_f);
      return true;
    }
    if constexpr ((S & kPlusDm) != 0) seed[0] += plus_dm(c, p);
    if constexpr ((S & kMinusDm) != 0) seed[1] += minus_dm(c, p);
    if constexpr ((S & kTrueRange) != 0) seed[2] += true_range(c, p.close);
    if (++seed_count < n) return false;
    smoothed[0] = seed[0];
    smoothed[1] = seed[1];
    smoothed[2] = seed[2];
    seeded = true;
    return true;
  }

  double plus() const { return smoothed[0]; }
  double minus() const { return smoothed[1]; }
  double tr() const { return smoothed[2]; }
  std::uint64_t warm_up() const { return core::sat_add(n, 1); }

  std::optional<PrevBar> prev;
  bool seeded = false;
  double smoothed[3] = {0.0, 0.0, 0.0};  // +DM, -DM, true range
  double seed[3] = {0.0, 0.0, 0.0};
  std::uint64_t seed_count = 0;
  std::uint64_t n;
  double n_f;
};

// Period 0, then above MAX_PERIOD, refused.
template <class T>
std::expected<T, core::IndicatorError> create_directional(std::uint64_t period) {
  if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
  return T(period);
}

template <Direction D>
struct SmoothedDm {
  static constexpr unsigned kSeries = D == Direction::Plus ? kPlusDm : kMinusDm;
  explicit SmoothedDm(std::uint64_t period) : step(period) {}
  static std::expected<SmoothedDm, core::IndicatorError> create(std::uint64_t n) {
    return create_directional<SmoothedDm>(n);
  }
  std::uint64_t warm_up() const { return step.warm_up(); }

  std::optional<double> update(const core::Candle& c) {
    if (!step.update(c)) return std::nullopt;
    return D == Direction::Plus ? step.plus() : step.minus();
  }

  DirectionalStep<kSeries> step;
};

template <Direction D>
struct DirectionalIndicator {
  static constexpr unsigned kSeries = (D == Direction::Plus ? kPlusDm : kMinusDm) | kTrueRange;
  explicit DirectionalIndicator(std::uint64_t period) : step(period) {}
  static std::expected<DirectionalIndicator, core::IndicatorError> create(std::uint64_t n) {
    return create_directional<DirectionalIndicator>(n);
  }
  std::uint64_t warm_up() const { return step.warm_up(); }

  std::optional<double> update(const core::Candle& c) {
    if (!step.update(c)) return std::nullopt;
    return percent_of(D == Direction::Plus ? step.plus() : step.minus(), step.tr());
  }

  DirectionalStep<kSeries> step;
};

// DX from +DI and -DI: 0 when both are 0.
inline double dx_of(double plus_di, double minus_di) {
  const double sum = plus_di + minus_di;
  if (sum == 0.0) return 0.0;
  return (std::fabs(plus_di - minus_di) * 100.0) / sum;
}

struct Dx {
  explicit Dx(std::uint64_t period) : step(period) {}
  static std::expected<Dx, core::IndicatorError> create(std::uint64_t n) { return create_directional<Dx>(n); }
  std::uint64_t warm_up() const { return step.warm_up(); }

  std::optional<double> update(const core::Candle& c) {
    if (!step.update(c)) return std::nullopt;
    return dx_of(percent_of(step.plus(), step.tr()), percent_of(step.minus(), step.tr()));
  }

  DirectionalStep<kPlusDm | kMinusDm | kTrueRange> step;
};

using PlusDm = SmoothedDm<Direction::Plus>;
using MinusDm = SmoothedDm<Direction::Minus>;
using PlusDi = DirectionalIndicator<Direction::Plus>;
using MinusDi = DirectionalIndicator<Direction::Minus>;

// "Atr" and "Natr": Wilder's average true range, absolute and as a
// percentage of the close.
// The checked Wilder state: period 0, then above MAX_PERIOD, refused.
inline std::expected<AtrState, core::IndicatorError> create_atr_state(std::uint64_t n) {
  if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
  return AtrState(n);
}

struct Atr {
  static std::expected<Atr, core::IndicatorError> create(std::uint64_t n) {
    auto s = create_atr_state(n);
    if (!s) return std::unexpected(s.error());
    return Atr{*s};
  }
  std::uint64_t warm_up() const { return state.n; }
  AtrState state;
  std::optional<double> update(const core::Candle& c) { return state.update(c); }
};

struct Natr {
  static std::expected<Natr, core::IndicatorError> create(std::uint64_t n) {
    auto s = create_atr_state(n);
    if (!s) return std::unexpected(s.error());
    return Natr{*s};
  }
  std::uint64_t warm_up() const { return state.n; }
  AtrState state;
  std::optional<double> update(const core::Candle& c) {
    const auto atr = state.update(c);
    if (!atr) return std::nullopt;
    // A zero close has no percentage; 0 stands in.
    if (c.close == 0.0) return 0.0;
    return (*atr * 100.0) / c.close;
  }
};

}  // namespace velmor::indicators
