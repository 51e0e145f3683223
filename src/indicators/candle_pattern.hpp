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

inline constexpr double kBullish = 1.0;
inline constexpr double kBearish = -1.0;
inline constexpr double kAbsent = 0.0;
// Shape-only patterns (no direction) report presence with this.
inline constexpr double kPresent = 1.0;

// Relative tolerance of "two prices match".
inline constexpr double kPriceTolerance = 0.001;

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
  bool bullish() const { return c > o; }
  bool bearish() const { return c < o; }
  // Body size at most `ratio` of a positive range.
  bool doji(double ratio) const { return range() > 0.0 && body_size() <= range() * ratio; }
};

// Twice a body size, written as a sum.
inline double twice(double x) { return x + x; }

// |a - b| <= tolerance x max(|a|, |b|), with no floor: two zeros match.
inline bool prices_match(double a, double b, double tolerance = kPriceTolerance) {
  return std::fabs(a - b) <= tolerance * std::max(std::fabs(a), std::fabs(b));
}

// +1.0 for a bullish candle, -1.0 otherwise (a zero body reads as bearish).
inline double colour_sign(const Bar& b) { return b.c > b.o ? kBullish : kBearish; }

// The candle reflected through zero: a bullish rule judged on mirrored
// candles is its bearish twin. Negation is exact, and every difference,
// product with a constant and comparison of the rules flips with it, so the
// mirrored rule gives the same bits as the rule written out.
inline Bar mirror(const Bar& b) { return {-b.o, -b.l, -b.h, -b.c}; }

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
      return Rule::judge(Bar::of(c));
    } else {
      std::optional<double> out;
      if (held_count_ == kHeld) out = judge(Bar::of(c), std::make_index_sequence<kHeld>{});
      // The history moves on with every candle, full or not.
      for (std::size_t i = kHeld - 1; i > 0; --i) held_[i] = held_[i - 1];
      held_[0] = c;
      if (held_count_ < kHeld) ++held_count_;
      return out;
    }
  }

  std::uint64_t warm_up() const noexcept { return kCandles; }

 private:
  static constexpr std::size_t kHeld = kCandles - 1;

  // held_[kHeld - 1] is the oldest candle: the rule reads oldest first.
  template <std::size_t... I>
  double judge(const Bar& current, std::index_sequence<I...>) const {
    return Rule::judge(Bar::of(held_[kHeld - 1 - I])..., current);
  }

  // held_[0] is c1, the previous valid candle; all six fields are kept.
  std::array<core::Candle, kHeld> held_{};
  std::size_t held_count_ = 0;
};

}  // namespace velmor::indicators
