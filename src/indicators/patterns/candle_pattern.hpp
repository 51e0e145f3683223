#pragma once
// What every candlestick pattern type shares: the candle measures its rule
// is written in, the history of the last k - 1 valid candles, and the value
// encoding (+1.0 bullish, -1.0 bearish, 0.0 absent; shape-only patterns give
// 1.0 when present).
//
// A pattern is a rule struct with `static constexpr std::size_t candles` and
// `static double judge(Bar oldest, ..., Bar current)`; CandlePattern<Rule>
// is the type the registry builds. Rules only compare prices and pick one of
// the constants, so a pattern never fails once its history is full.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

// The vocabulary the rules are written in.
namespace pattern {

inline constexpr double kAbsent = 0.0;

// Relative tolerance of "two prices match".
inline constexpr double kPriceTolerance = 0.001;

// Whether every condition holds, each one evaluated: on real prices a
// pattern's conditions are coin tosses, and a mispredicted branch per
// condition costs more than the comparisons themselves.
template <class... B>
constexpr bool all(B... conditions) {
  return (static_cast<bool>(conditions) & ...);
}

// The value of a rule whose bullish case is tried first: +1.0 when it holds,
// else -1.0 when the bearish case holds, else 0.0 (never -0.0). Shape-only
// patterns report presence as the "bullish" 1.0.
inline double signal(bool bullish, bool bearish) {
  return static_cast<double>(bullish) - static_cast<double>(bearish & !bullish);
}

// One candle's prices as the rules read them. The candle passed the candle
// check, so every price is finite and the ordinary max and min serve.
struct Bar {
  double o;
  double h;
  double l;
  double c;

  static Bar of(const core::Candle& k) { return {k.open, k.high, k.low, k.close}; }

  double range() const { return h - l; }
  double body() const { return c - o; }  // signed
  double body_size() const { return std::fabs(c - o); }
  double top() const { return std::max(o, c); }
  double bottom() const { return std::min(o, c); }
  double upper() const { return h - top(); }
  double lower() const { return bottom() - l; }
  // Body size at most `ratio` of a positive range.
  bool doji(double ratio) const { return all(range() > 0.0, body_size() <= range() * ratio); }
};

// Twice a body size, written as a sum.
inline double twice(double x) { return x + x; }

// |a - b| <= tolerance x max(|a|, |b|), with no floor: two zeros match.
inline bool prices_match(double a, double b, double tolerance = kPriceTolerance) {
  return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

// The candle reflected through zero: a bullish rule judged on mirrored
// candles is its bearish twin. Negation is exact, and every difference,
// product with a constant and comparison of the rules flips with it, so the
// mirrored rule gives the same bits as the rule written out.
inline Bar mirror(const Bar& b) { return {-b.o, -b.l, -b.h, -b.c}; }

}  // namespace pattern

template <class Rule>
class CandlePattern {
 public:
  static constexpr std::size_t kCandles = Rule::candles;
  static_assert(kCandles >= 1 && kCandles <= 5);

  // No parameters; cannot fail.
  static std::expected<CandlePattern, core::IndicatorError> create() { return CandlePattern{}; }

  // c has passed the candle check. None until k candles were seen, then the
  // rule's value over the last k valid candles on every candle.
  std::optional<double> update(const core::Candle& c) {
    if constexpr (kCandles == 1) {
      return Rule::judge(pattern::Bar::of(c));
    } else {
      std::optional<double> out;
      if (held_count_ == kHeld) out = judge(pattern::Bar::of(c), std::make_index_sequence<kHeld>{});
      // The history moves on with every candle, full or not: the current
      // candle takes the slot after the newest.
      newest_ = (newest_ + 1) & kMask;
      held_[newest_] = c;
      if (held_count_ < kHeld) ++held_count_;
      return out;
    }
  }

  std::uint64_t warm_up() const noexcept { return kCandles; }

 private:
  static constexpr std::size_t kHeld = kCandles - 1;
  // A ring of a power-of-two size, so that moving on is an index step and
  // not a copy of every held candle.
  static constexpr std::size_t kSlots = std::bit_ceil(kHeld == 0 ? std::size_t{1} : kHeld);
  static constexpr std::size_t kMask = kSlots - 1;

  // The candle `age` valid candles back (1: the previous one).
  const core::Candle& held(std::size_t age) const { return held_[(newest_ + kSlots + 1 - age) & kMask]; }

  // The rule reads the oldest candle first.
  template <std::size_t... I>
  double judge(const pattern::Bar& current, std::index_sequence<I...>) const {
    return Rule::judge(pattern::Bar::of(held(kHeld - I))..., current);
  }

  // All six fields of each held candle are kept.
  std::array<core::Candle, kSlots> held_{};
  std::size_t newest_ = 0;
  std::size_t held_count_ = 0;
};

}  // namespace velmor::indicators
