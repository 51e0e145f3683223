/*
 * FibFrame supplies each Fibonacci type with the state, creation and update loop; a derived type
 * adds only its output names and a static `levels`. Each candle's high and low go to the swing
 * tracker. Once the tracker holds Needed points, `levels` rewrites the whole output span from
 * those points and the current bar number. MaxPoints, Needed and WarmUp are fixed per type as
 * template arguments.
 */
#pragma once
// Fibonacci price levels, time lines and time zones drawn from the newest
// swing points of a 5 % zig-zag. Every type recomputes on each candle once
// its tracker holds enough points; `levels` is the formula on its own, from
// the held points (oldest first) and the current bar number.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/swing_tracker.hpp"

namespace velmor::indicators {

// The swing frame every Fibonacci type holds.
template <class T, std::uint64_t MaxPoints, std::uint64_t Needed, std::uint64_t WarmUp>
struct FibFrame {
  // The tracker is the only state. Every output is rebuilt from it on each candle, and nothing
  // earlier is carried.
  SwingTracker swings{0.05, MaxPoints};

  // Cannot fail: every type is default-built with no parameters.
  static std::expected<T, core::IndicatorError> create() { return T{}; }
  // Comes straight from the template argument, not from Needed. FibTimeZones needs one point but
  // reports 2.
  std::uint64_t warm_up() const noexcept { return WarmUp; }

  // N must match the extent of T::levels' output span, or the call does not compile.
  template <std::size_t N>
  std::optional<double> update(const core::Candle& c, std::span<double, N> out) {
    swings.update(c.high, c.low);
    // Until Needed points are held, the candle yields nothing and out keeps its old contents.
    if (swings.swings.size() < Needed) return std::nullopt;
    T::levels(std::span<const SwingPoint>(swings.swings), swings.bar_count - 1, out);
    // The first output is the primary value, e.g. GoldenPocket's low or FibTimeZones' on_zone
    // flag.
    return out[0];
  }
};

// Same order as the retracement helper's out[0] to out[6], 0 % to 100 %.
inline constexpr std::array<std::string_view, 7> FIB_RETRACEMENT_OUTPUTS = {
    "level_0", "level_236", "level_382", "level_500", "level_618", "level_786", "level_1000"};

struct GoldenPocket : FibFrame<GoldenPocket, 2, 2, 2> {
  static constexpr std::array<std::string_view, 3> output_names = {"low", "mid", "high"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 3> out);
};

struct FibRetracement : FibFrame<FibRetracement, 2, 2, 2> {
  static constexpr const auto& output_names = FIB_RETRACEMENT_OUTPUTS;
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 7> out);
};

// Keeps up to six points but answers from two, with one leg to choose from at first.
struct AutoFib : FibFrame<AutoFib, 6, 2, 2> {
  static constexpr const auto& output_names = FIB_RETRACEMENT_OUTPUTS;
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 7> out);
};

// Needs three points: two for the leg and one to project it from.
struct FibProjection : FibFrame<FibProjection, 3, 3, 3> {
  static constexpr std::array<std::string_view, 4> output_names = {"level_618", "level_1000", "level_1618",
                                                                   "level_2618"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 4> out);
};

struct FibExtension : FibFrame<FibExtension, 2, 2, 2> {
  static constexpr std::array<std::string_view, 5> output_names = {"level_1272", "level_1414", "level_1618",
                                                                   "level_2000", "level_2618"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 5> out);
};

struct FibFan : FibFrame<FibFan, 2, 2, 2> {
  static constexpr std::array<std::string_view, 3> output_names = {"fan_382", "fan_500", "fan_618"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 3> out);
};

struct FibArcs : FibFrame<FibArcs, 2, 2, 2> {
  static constexpr std::array<std::string_view, 3> output_names = {"arc_382", "arc_500", "arc_618"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 3> out);
};

// Three points: two fix the base line's slope and the third sets the width.
struct FibChannel : FibFrame<FibChannel, 3, 3, 3> {
  static constexpr std::array<std::string_view, 4> output_names = {"base", "level_618", "level_1000",
                                                                   "level_1618"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 4> out);
};

// Uses only the newest point, so one held point is enough.
struct FibTimeZones : FibFrame<FibTimeZones, 2, 1, 2> {
  static constexpr std::array<std::string_view, 2> output_names = {"on_zone", "bars_to_next"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 2> out);
};

}  // namespace velmor::indicators
