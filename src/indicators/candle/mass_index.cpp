/*
 * MassIndex and ChaikinVolatility both start from range_average, which drops a bar whose range or
 * average is not finite. MassIndex feeds the bar range's seeded average into a second average of
 * the same period and sums the last b ratios of the two. ChaikinVolatility keeps the last b + 1
 * range averages and compares the newest with the oldest.
 */
#include "indicators/candle/mass_index.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

namespace {

// The range's average once seeded and finite; nothing otherwise.
std::optional<double> range_average(SeededEma& ema, const core::Candle& c) {
  const double range = c.high - c.low;
  if (!std::isfinite(range)) return std::nullopt;
  const auto v = ema.update(range);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

}  // namespace

std::expected<MassIndex, core::IndicatorError> MassIndex::create(std::uint64_t a, std::uint64_t b) {
  if (auto ok = check_nonzero({a, b}); !ok) return std::unexpected(ok.error());
  if (auto ok = check_max({a, b}); !ok) return std::unexpected(ok.error());
  return MassIndex(a, b);
}

std::optional<double> MassIndex::update(const core::Candle& c) {
  const auto first = range_average(single_, c);
  if (!first) return std::nullopt;
  // The double average sees only the single average's finite answers, so it answers later than the
  // single one.
  const auto second = double_.update(*first);
  if (!second) return std::nullopt;
  // A zero double average gives a ratio of 1 rather than a division by zero.
  ratios_.push_recovering(*second == 0.0 ? 1.0 : *first / *second);
  if (!ratios_.full()) return std::nullopt;
  return ratios_.sum();
}

std::uint64_t MassIndex::warm_up() const noexcept {
  // The single average answers from bar a, the double from bar 2a - 1, and the b ratios fill b - 1
  // bars later: a = 9 and b = 25 give 41.
  return core::sat_sub(core::sat_add(core::sat_add(single_.period, single_.period), b_), 2);
}

std::expected<ChaikinVolatility, core::IndicatorError> ChaikinVolatility::create(std::uint64_t a, std::uint64_t b) {
  if (auto ok = check_period(a); !ok) return std::unexpected(ok.error());
  if (auto ok = check_period(b); !ok) return std::unexpected(ok.error());
  return ChaikinVolatility(a, b);
}

std::optional<double> ChaikinVolatility::update(const core::Candle& c) {
  const auto ema = range_average(ema_, c);
  if (!ema) return std::nullopt;
  history_.push(*ema);
  if (!history_.full()) return std::nullopt;
  const double oldest = history_.oldest();
  // A zero oldest average gives 0 rather than a division by zero.
  if (oldest == 0.0) return 0.0;
  // Example: oldest 2.0 and newest 2.5 give (0.5 / 2.0) * 100 = 25 percent.
  return (*ema - oldest) / oldest * 100.0;
}

std::uint64_t ChaikinVolatility::warm_up() const noexcept {
  // The first average arrives at bar a, and the ring needs b more to hold b + 1 averages: a + (b +
  // 1) - 1 = a + b.
  return core::sat_sub(core::sat_add(ema_.period, history_.capacity()), 1);
}

}  // namespace velmor::indicators
