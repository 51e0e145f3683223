#pragma once
// Four- and five-candle patterns. Candles are c4 (oldest), c3, c2, c1 and the
// current candle x; c3, c2 and c1 are the middle candles.
#include <algorithm>
#include <cstddef>

#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::multi_candle {

inline constexpr double kSupportFraction = 0.5;

// Three rising bullish candles each opening within the previous body, struck
// by a bearish candle; reported as the run's direction.
struct ThreeLineStrike {
  static constexpr std::size_t candles = 4;
  static double judge(const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c3.c > c3.o, c2.c > c2.o, c1.c > c1.o, c2.c > c3.c, c1.c > c2.c, c3.o <= c2.o, c2.o <= c3.c,
                      c2.o <= c1.o, c1.o <= c2.c, x.o > x.c, x.o > c1.c, x.c < c3.o),
                  all(c3.o > c3.c, c2.o > c2.c, c1.o > c1.c, c2.c < c3.c, c1.c < c2.c, c3.c <= c2.o, c2.o <= c3.o,
                      c2.c <= c1.o, c1.o <= c2.o, x.c > x.o, x.o < c1.c, x.c > c3.o));
  }
};

// A bearish candle with shadows of at most 0.05 of a positive range.
inline bool bearish_marubozu(const Bar& b) {
  const double r = b.range();
  return all(r > 0.0, b.o > b.c, b.h - b.o <= r * 0.05, b.c - b.l <= r * 0.05);
}

struct ConcealingBabySwallow {
  static constexpr std::size_t candles = 4;
  static double judge(const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(bearish_marubozu(c3), bearish_marubozu(c2), c1.o > c1.c, c1.o < c2.c, c2.c < c1.h, x.o > x.c,
                      x.o > c1.h, x.c < c1.l),
                  false);
  }
};

// Two nested inside bars and a break of the inner one, c2 closing in the
// fifth of its range on the side opposite to the break.
struct HikkakeModified {
  static constexpr std::size_t candles = 4;
  static double judge(const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c3.h > c2.h, c2.l > c3.l, c2.h > c1.h, c1.l > c2.l);
    return signal(all(lead, c2.c <= c2.l + c2.range() * 0.2, x.h < c1.h, x.l < c1.l),
                  all(lead, x.h > c1.h, x.l > c1.l, c2.c >= c2.h - c2.range() * 0.2));
  }
};

// A long bullish c4, three small bearish candles drifting down inside its
// range, and a long bullish candle closing above c4. FallingThreeMethods is
// this rule on mirrored candles.
inline bool small_pullback(const Bar& first, const Bar& m) {
  return all(first.l < m.top(), m.bottom() < first.h, m.o - m.c > 0.0, m.o - m.c <= (first.c - first.o) * 0.5);
}

inline bool rising_three_methods(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
  return all(c4.range() > 0.0, c4.c - c4.o >= c4.range() * 0.5, small_pullback(c4, c3), small_pullback(c4, c2),
             small_pullback(c4, c1), c2.c < c3.c, c1.c < c2.c, x.c - x.o > 0.0, x.c > c4.c,
             x.c - x.o >= x.range() * 0.5, x.o > c1.c);
}

struct RisingThreeMethods {
  static constexpr std::size_t candles = 5;
  static double judge(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(rising_three_methods(c4, c3, c2, c1, x), false);
  }
};

struct FallingThreeMethods {
  static constexpr std::size_t candles = 5;
  static double judge(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, rising_three_methods(mirror(c4), mirror(c3), mirror(c2), mirror(c1), mirror(x)));
  }
};

struct MatHold {
  static constexpr std::size_t candles = 5;
  static double judge(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    const double first = c4.c - c4.o;
    const double half = 0.5 * first;
    return signal(all(c4.range() > 0.0, first >= c4.range() * 0.5, c3.body_size() <= half, c2.body_size() <= half,
                      c1.body_size() <= half, c4.c < c3.bottom(),
                      c4.c - first * kSupportFraction < std::min({c3.l, c2.l, c1.l}),
                      x.c > std::max({c4.h, c3.h, c2.h, c1.h}), x.c > x.o),
                  false);
  }
};

struct LadderBottom {
  static constexpr std::size_t candles = 5;
  static double judge(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c4.o > c4.c, c3.o > c3.c, c2.o > c2.c, c4.o > c3.o, c3.o > c2.o, c4.c > c3.c, c3.c > c2.c,
                      c1.o > c1.c, c1.h > c1.o, x.c > c1.h, x.c > x.o, x.o > c1.o),
                  false);
  }
};

struct Breakaway {
  static constexpr std::size_t candles = 5;
  static double judge(const Bar& c4, const Bar& c3, const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c4.o > c4.c, c3.o > c3.c, c4.c > c3.o, c3.h > c2.h, c3.l > c2.l, c2.h > c1.h, c2.l > c1.l,
                      c1.o > c1.c, x.c > x.o, c3.o < x.c, x.c < c4.c),
                  all(c4.c > c4.o, c3.c > c3.o, c3.o > c4.c, c2.h > c3.h, c2.l > c3.l, c1.h > c2.h, c1.l > c2.l,
                      c1.c > c1.o, x.o > x.c, c4.c < x.c, x.c < c3.o));
  }
};

}  // namespace pattern::multi_candle

using ThreeLineStrike = CandlePattern<pattern::multi_candle::ThreeLineStrike>;
using ConcealingBabySwallow = CandlePattern<pattern::multi_candle::ConcealingBabySwallow>;
using HikkakeModified = CandlePattern<pattern::multi_candle::HikkakeModified>;
using RisingThreeMethods = CandlePattern<pattern::multi_candle::RisingThreeMethods>;
using FallingThreeMethods = CandlePattern<pattern::multi_candle::FallingThreeMethods>;
using MatHold = CandlePattern<pattern::multi_candle::MatHold>;
using LadderBottom = CandlePattern<pattern::multi_candle::LadderBottom>;
using Breakaway = CandlePattern<pattern::multi_candle::Breakaway>;

}  // namespace velmor::indicators
