#pragma once
// Wilder's directional movement as single-output types: "PlusDm",
// "MinusDm", "PlusDi", "MinusDi" and "Dx". Each primes on its first valid
// candle, seeds its smoothed sums with the plain sum of the first n raw
// values, then smooths as s = raw + (s - s / n), separately rounded.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/adapter.hpp"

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

template <Direction D>
struct SmoothedDm {
  explicit SmoothedDm(std::uint64_t period) : n(period), n_f(static_cast<double>(period)) {}
  // Period 0, then above MAX_PERIOD, refused.
  static std::expected<SmoothedDm, core::IndicatorError> create(std::uint64_t period) {
    if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
    return SmoothedDm(period);
  }
  // The first valid candle only primes: n + 1.
  std::uint64_t warm_up() const { return core::sat_add(n, 1); }

  std::optional<double> update(const core::Candle& c);

  std::optional<PrevBar> prev;
  bool seeded = false;
  double smoothed = 0.0;
  std::uint64_t n;
  double n_f;
  double seed_sum = 0.0;
  std::uint64_t seed_count = 0;
};

template <Direction D>
struct DirectionalIndicator {
  explicit DirectionalIndicator(std::uint64_t period) : n(period), n_f(static_cast<double>(period)) {}
  // Period 0, then above MAX_PERIOD, refused.
  static std::expected<DirectionalIndicator, core::IndicatorError> create(std::uint64_t period) {
    if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
    return DirectionalIndicator(period);
  }
  // The first valid candle only primes: n + 1.
  std::uint64_t warm_up() const { return core::sat_add(n, 1); }

  std::optional<double> update(const core::Candle& c);

  std::optional<PrevBar> prev;
  std::optional<double> smoothed_dm;
  std::optional<double> smoothed_tr;
  std::uint64_t n;
  double n_f;
  double seed_dm = 0.0;
  double seed_tr = 0.0;
  std::uint64_t seed_count = 0;
};

struct Dx {
  explicit Dx(std::uint64_t period) : n(period), n_f(static_cast<double>(period)) {}
  // Period 0, then above MAX_PERIOD, refused.
  static std::expected<Dx, core::IndicatorError> create(std::uint64_t period) {
    if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
    return Dx(period);
  }
  // The first valid candle only primes: n + 1.
  std::uint64_t warm_up() const { return core::sat_add(n, 1); }

  std::optional<double> update(const core::Candle& c);

  std::optional<PrevBar> prev;
  bool seeded = false;  // the three smoothed values are set together
  double smoothed_plus = 0.0;
  double smoothed_minus = 0.0;
  double smoothed_tr = 0.0;
  std::uint64_t n;
  double n_f;
  double seed_plus = 0.0;
  double seed_minus = 0.0;
  double seed_tr = 0.0;
  std::uint64_t seed_count = 0;
};

using PlusDm = SmoothedDm<Direction::Plus>;
using MinusDm = SmoothedDm<Direction::Minus>;
using PlusDi = DirectionalIndicator<Direction::Plus>;
using MinusDi = DirectionalIndicator<Direction::Minus>;


}  // namespace velmor::indicators
