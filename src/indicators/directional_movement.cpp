/*
 * Implements the update steps of the directional movement types, which all follow one path. The
 * first candle is kept as the previous bar. Each later candle's raw movement, and its true range
 * where needed, is computed against that bar. The first n values are summed as the seed, and
 * wilder_step runs after that. The templates are explicitly instantiated for both directions
 * because their update bodies are defined in this source file.
 */
#include "indicators/directional_movement.hpp"

#include <cmath>
#include <memory>

#include "core/numeric.hpp"
#include "indicators/atr_state.hpp"

namespace velmor::indicators {

namespace {

// Copies just the fields that the next candle is compared against.
PrevBar keep(const core::Candle& c) { return PrevBar{c.high, c.low, c.close}; }

}  // namespace

template <Direction D>
std::optional<double> SmoothedDm<D>::update(const core::Candle& c) {
  if (!prev) {
    prev = keep(c);
    return std::nullopt;
  }
  const double raw = raw_dm<D>(c, *prev);
  prev = keep(c);
  if (seeded) {
    smoothed = wilder_step(smoothed, raw, n_f);
    return smoothed;
  }
  seed_sum += raw;
  ++seed_count;
  // The seed is the plain sum, not the mean: with n = 3 and raw moves of 2, 0 and 1, the first
  // value is 3.
  if (seed_count < n) return std::nullopt;
  smoothed = seed_sum;
  seeded = true;
  return smoothed;
}

template <Direction D>
std::optional<double> DirectionalIndicator<D>::update(const core::Candle& c) {
  if (!prev) {
    prev = keep(c);
    return std::nullopt;
  }
  const double raw = raw_dm<D>(c, *prev);
  const double tr = true_range(c, prev->close);
  prev = keep(c);
  // Both smoothed values are set together on the n-th move, so each one marks the end of seeding.
  if (smoothed_dm && smoothed_tr) {
    smoothed_dm = wilder_step(*smoothed_dm, raw, n_f);
    smoothed_tr = wilder_step(*smoothed_tr, tr, n_f);
  } else {
    seed_dm += raw;
    seed_tr += tr;
    ++seed_count;
    if (seed_count < n) return std::nullopt;
    smoothed_dm = seed_dm;
    smoothed_tr = seed_tr;
  }
  // percent_of gives 0 when the smoothed true range is 0.
  return percent_of(*smoothed_dm, *smoothed_tr);
}

std::optional<double> Dx::update(const core::Candle& c) {
  if (!prev) {
    prev = keep(c);
    return std::nullopt;
  }
  const double plus = plus_dm(c, *prev);
  const double minus = minus_dm(c, *prev);
  const double tr = true_range(c, prev->close);
  prev = keep(c);
  if (seeded) {
    smoothed_plus = wilder_step(smoothed_plus, plus, n_f);
    smoothed_minus = wilder_step(smoothed_minus, minus, n_f);
    smoothed_tr = wilder_step(smoothed_tr, tr, n_f);
  } else {
    seed_plus += plus;
    seed_minus += minus;
    seed_tr += tr;
    ++seed_count;
    if (seed_count < n) return std::nullopt;
    smoothed_plus = seed_plus;
    smoothed_minus = seed_minus;
    smoothed_tr = seed_tr;
    seeded = true;
  }
  const double plus_di = percent_of(smoothed_plus, smoothed_tr);
  const double minus_di = percent_of(smoothed_minus, smoothed_tr);
  const double sum = plus_di + minus_di;
  // When both DIs are 0 the result is 0 instead of a division by zero; for example, +DI 30 and -DI
  // 10 give 100 * 20 / 40 = 50.
  if (sum == 0.0) return 0.0;
  return (std::fabs(plus_di - minus_di) * 100.0) / sum;
}

// The update definitions live in this file, so these four instantiations are what other
// translation units link against.
template struct SmoothedDm<Direction::Plus>;
template struct SmoothedDm<Direction::Minus>;
template struct DirectionalIndicator<Direction::Plus>;
template struct DirectionalIndicator<Direction::Minus>;

}  // namespace velmor::indicators
