/*
 * Judges three-candle patterns for CandlePattern: each rule struct declares three candles and maps
 * c2, c1 and the current x to kBullish, kBearish or kAbsent. The rules only compare prices and
 * body, range and shadow sizes, with relative tolerances through prices_match and kPriceTolerance.
 * Two shared predicates, the morning doji star and the soldiers run, are reused by a mirrored form
 * and a stricter form.
 */
#pragma once
// Three-candle patterns: stars (a small middle candle between two larger
// ones), confirmations of an inside or engulfing pair, and runs of one
// colour. Candles are c2 (oldest), c1 and the current candle x.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "indicators/candle_pattern.hpp"

namespace velmor::indicators {

namespace three_candle {

inline constexpr double kPenetration = 0.3;

struct MorningEveningStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // Twice c1's body must fit within both outer bodies, so bodies of 4, 1 and 3 give a star of 2,
    // which passes; a zero c2 or x body is absent.
    const double star = twice(c1.body_size());
    if (!(x.body() != 0.0 && c2.body() != 0.0 && star <= c2.body_size() && star <= x.body_size())) return kAbsent;
    // A body of 4 closing at 6 needs x to close above 7.2 for the bullish form.
    const double reach = c2.body_size() * 0.3;
    if (x.c > c2.c + reach && x.c > x.o && c2.o > c2.c && c2.c > c1.top()) return kBullish;
    if (c2.c < c1.bottom() && c2.o < c2.c && x.c < x.o && x.c < c2.c - reach) return kBearish;
    return kAbsent;
  }
};

// A long bearish c2, a doji star gapping below it and a bullish candle
// gapping above the star, closing past 0.3 of c2's body. The evening star is
// the same rule on mirrored candles.
inline bool morning_doji_star(const Bar& c2, const Bar& c1, const Bar& x) {
  // Zero ranges are refused first; c2's bearish body must cover half its range, and c1's body at
  // most a tenth of its range.
  if (!(c2.range() > 0.0 && c1.range() > 0.0 && c2.o - c2.c >= c2.range() * 0.5 &&
        c1.body_size() <= c1.range() * 0.1))
    return false;
  // Both gaps are between bodies: c2's close and the bottom of x's body lie above the top of the
  // star's body.
  return x.bottom() > c1.top() && x.c > x.o && c2.c > c1.top() && x.c > c2.c + (c2.o - c2.c) * kPenetration;
}

struct MorningDojiStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return morning_doji_star(c2, c1, x) ? kBullish : kAbsent;
  }
};

struct EveningDojiStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // Mirroring the candles lets the morning rule judge the evening form.
    return morning_doji_star(mirror(c2), mirror(c1), mirror(x)) ? kBearish : kAbsent;
  }
};

// The star is a doji by relative price; the gaps are between shadows.
struct AbandonedBaby {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // c1's close and open must match within prices_match's tolerance before either direction is
    // tried.
    if (!prices_match(c1.c, c1.o)) return kAbsent;
    if (c2.o > c2.c && c2.l > c1.h && x.c > x.o && x.l > c1.h) return kBullish;
    if (c2.c > c2.o && c1.l > c2.h && x.o > x.c && c1.l > x.h) return kBearish;
    return kAbsent;
  }
};

// Three dojis; the bearish form is tried first.
struct Tristar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // All three candles must pass doji(0.1) before either form is tried.
    if (!(c2.doji(0.1) && c1.doji(0.1) && x.doji(0.1))) return kAbsent;
    if (c1.bottom() > c2.top() && c1.top() > x.top()) return kBearish;
    if (x.bottom() > c1.bottom() && c2.bottom() > c1.top()) return kBullish;
    return kAbsent;
  }
};

struct ThreeInside {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // c1's body must be non-zero, strictly smaller than c2's and lie within it (bounds inclusive);
    // x confirms by closing past c2's open.
    if (!(c2.body() != 0.0 && c1.body() != 0.0 && c1.body_size() < c2.body_size())) return kAbsent;
    if (c2.o > c2.c && c1.c > c1.o && c2.o >= c1.c && c1.o >= c2.c && x.c > x.o && x.c > c2.o) return kBullish;
    if (c2.c > c2.o && c1.o > c1.c && c1.c >= c2.o && c2.c >= c1.o && x.o > x.c && x.c < c2.o) return kBearish;
    return kAbsent;
  }
};

struct ThreeOutside {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // c1's body must be strictly larger than c2's and engulf it, bounds inclusive; x confirms by
    // closing past c1's close.
    if (!(c2.body() != 0.0 && c2.body_size() < c1.body_size())) return kAbsent;
    if (c2.o > c2.c && c1.c > c1.o && c1.c >= c2.o && c2.c >= c1.o && x.c > x.o && x.c > c1.c) return kBullish;
    if (c2.c > c2.o && c1.o > c1.c && c2.o >= c1.c && c1.o >= c2.c && x.o > x.c && x.c < c1.c) return kBearish;
    return kAbsent;
  }
};

// Three rising bullish candles, each opening within the previous body.
inline bool three_soldiers(const Bar& c2, const Bar& c1, const Bar& x) {
  return c2.c > c2.o && c1.c > c1.o && x.c > x.o && c1.c > c2.c && x.c > c1.c && c2.o <= c1.o && c1.o <= c2.c &&
         c1.o <= x.o && x.o <= c1.c;
}

struct ThreeSoldiersOrCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    if (three_soldiers(c2, c1, x)) return kBullish;
    // Crows mirror the soldiers: falling closes, each open within the previous body; the soldiers
    // are tried first.
    if (c2.o > c2.c && c1.o > c1.c && x.o > x.c && c1.c < c2.c && x.c < c1.c && c2.c <= c1.o && c1.o <= c2.o &&
        c1.c <= x.o && x.o <= c1.o)
      return kBearish;
    return kAbsent;
  }
};

// Soldiers with shrinking bodies and a growing upper shadow on the last.
struct AdvanceBlock {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // Bodies must shrink strictly, and x's upper shadow must be positive and no shorter than c1's.
    const bool tiring = x.h - x.c > 0.0 && x.h - x.c >= c1.h - c1.c && c1.c - c1.o > x.c - x.o &&
                        c2.c - c2.o > c1.c - c1.o;
    return tiring && three_soldiers(c2, c1, x) ? kBearish : kAbsent;
  }
};

struct StalledPattern {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // The first two bodies must cover half their ranges and x's body at most 0.3 of its range; x
    // may open a tenth of c1's range below c1's close, so a close of 10 with range 2 allows 9.8.
    const bool ok = x.range() > 0.0 && c1.range() > 0.0 && c2.range() > 0.0 && c2.o < c2.c && c1.o < c1.c &&
                    x.o < x.c && c2.c < c1.c && c1.c < x.c && c2.c - c2.o >= c2.range() * 0.5 &&
                    c1.c - c1.o >= 0.5 * c1.range() && x.c - x.o <= x.range() * 0.3 &&
                    x.o >= c1.c + c1.range() * (-0.1);
    return ok ? kBearish : kAbsent;
  }
};

struct IdenticalThreeCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // Three falling bearish closes, each open matching the previous close within prices_match's
    // tolerance.
    const bool ok = c2.o > c2.c && c1.o > c1.c && x.o > x.c && c2.c > c1.c && c1.c > x.c &&
                    prices_match(c1.o, c2.c) && prices_match(x.o, c1.c);
    return ok ? kBearish : kAbsent;
  }
};

struct ThreeStarsInSouth {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // c2 is bearish with a lower shadow at least its body; c1 is a smaller bearish candle opening
    // within c2's body, closing above c2's close with a higher low.
    const bool first_two = c2.o > c2.c && c2.c - c2.l >= c2.o - c2.c && c1.o > c1.c &&
                           c1.o - c1.c < c2.o - c2.c && c2.c <= c1.o && c1.o <= c2.o && c1.c > c2.c &&
                           c1.l > c2.l;
    if (!(first_two && x.o > x.c && x.h < c1.h && x.l > c1.l)) return kAbsent;
    // A small marubozu: shadows within a tolerance of the price level.
    const double t = kPriceTolerance * std::max(std::fabs(x.h), std::fabs(x.l));
    return x.h - x.o <= t && x.c - x.l <= t ? kBullish : kAbsent;
  }
};

}  // namespace three_candle

using MorningEveningStar = CandlePattern<three_candle::MorningEveningStar>;
using MorningDojiStar = CandlePattern<three_candle::MorningDojiStar>;
using EveningDojiStar = CandlePattern<three_candle::EveningDojiStar>;
using AbandonedBaby = CandlePattern<three_candle::AbandonedBaby>;
using Tristar = CandlePattern<three_candle::Tristar>;
using ThreeInside = CandlePattern<three_candle::ThreeInside>;
using ThreeOutside = CandlePattern<three_candle::ThreeOutside>;
using ThreeSoldiersOrCrows = CandlePattern<three_candle::ThreeSoldiersOrCrows>;
using AdvanceBlock = CandlePattern<three_candle::AdvanceBlock>;
using StalledPattern = CandlePattern<three_candle::StalledPattern>;
using IdenticalThreeCrows = CandlePattern<three_candle::IdenticalThreeCrows>;
using ThreeStarsInSouth = CandlePattern<three_candle::ThreeStarsInSouth>;

}  // namespace velmor::indicators
