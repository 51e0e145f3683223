/*
 * Each struct judges one pattern from p and x, combining price comparisons with all and passing
 * signal a bullish condition first and a bearish one second. A lead condition shared by both sides
 * is usually built once, then split by the colours of p and x. Setups used by more than one
 * pattern live in free helpers. Sizes are tested as bodies against fractions of ranges.
 */
#pragma once
// Patterns over the previous valid candle p and the current candle x.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"
#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::two_candle {

// Counterattack halves this and scales the sum of both ranges, which equals 0.05 of their mean
// range: ranges 2 and 4 let the closes differ by up to 6 × 0.025 = 0.15.
inline constexpr double kCloseTolerance = 0.05;

struct Engulfing {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // The size test is strict, so equal bodies never engulf, though the body edges may coincide.
    const bool lead = all(p.body() != 0.0, p.body_size() < x.body_size());
    return signal(all(lead, x.c >= p.o, p.c >= x.o, x.c > x.o, p.o > p.c),
                  all(lead, p.o < p.c, x.c < x.o, p.c <= x.o, x.c <= p.o));
  }
};

struct Harami {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const bool lead = all(x.body() != 0.0, p.body() != 0.0, x.body_size() < p.body_size());
    return signal(all(lead, p.o >= x.c, x.o >= p.c, x.c > x.o, p.o > p.c),
                  all(lead, p.o < p.c, x.c < x.o, x.o <= p.c, p.o <= x.c));
  }
};

// A doji inside the body of a candle that is not one; the direction is c1's.
struct HaramiCross {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // A zero range also counts as not a doji, so a flat p passes this test.
    const bool p_not_doji = p.range() <= 0.0 || p.body_size() > 0.1 * p.range();
    const bool lead =
        all(p_not_doji, x.doji(0.1), p.bottom() <= x.c, p.bottom() <= x.o, x.o <= p.top(), x.c <= p.top());
    // When lead holds and p is not bearish, including a p whose open equals its close, only the
    // second argument is true.
    return signal(all(lead, p.o > p.c), lead);
  }
};

// Matching lows, else matching highs; no colour or size condition.
struct Tweezer {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) { return signal(prices_match(x.l, p.l), prices_match(x.h, p.h)); }
};

// Both candles near-marubozu: bodies of at least 0.95 of positive ranges.
inline bool both_marubozu(const Bar& p, const Bar& x) {
  return all(p.range() > 0.0, p.body_size() >= p.range() * 0.95, x.range() > 0.0, x.body_size() >= x.range() * 0.95);
}

struct Kicking {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const bool lead = both_marubozu(p, x);
    return signal(all(lead, p.o > p.c, x.c > x.o, x.l > p.h), all(lead, p.c > p.o, x.o > x.c, p.l > x.h));
  }
};

// The kick in either direction, reported as the longer body's colour (c1's
// on a tie).
struct KickingByLength {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const bool lead = both_marubozu(p, x);
    // Strict, so equal bodies count as not longer. Example: an upward kick with bodies 1 then 2
    // makes the first argument true; with bodies 2 then 1, only the second argument is true.
    const bool current_longer = p.body_size() < x.body_size();
    const bool up = all(lead, x.body() > 0.0, p.body() < 0.0, x.l > p.h);
    const bool down = all(lead, !up, p.body() > 0.0, x.body() < 0.0, p.l > x.h);
    // Up and longer, or down and not longer: bullish.
    return signal(all(up, current_longer) | all(down, !current_longer), up | down);
  }
};

// Opposite long bodies closing within 0.05 of the mean range of each other.
struct Counterattack {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const bool lead = all(x.body_size() >= x.range() * 0.5, p.body_size() >= p.range() * 0.5,
                          std::fabs(x.c - p.c) <= (x.range() + p.range()) * (0.5 * kCloseTolerance));
    return signal(all(lead, x.body() > 0.0, p.body() < 0.0), all(lead, p.body() > 0.0, x.body() < 0.0));
  }
};

struct SeparatingLines {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const double r = x.range();
    // A bullish x must open within 0.05 of its range above its low, and a bearish x within 0.05 of
    // its range below its high. With r = 2, the open may be at most 0.1 away.
    const bool lead = all(r > 0.0, p.range() > 0.0, std::fabs(x.o - p.o) <= p.range() * 0.05, x.body_size() >= 0.5 * r);
    return signal(all(lead, x.body() > 0.0, x.o - x.l <= r * 0.05, p.o > p.c),
                  all(lead, p.o < p.c, x.body() < 0.0, x.h - x.o <= r * 0.05));
  }
};

struct PiercingDarkCloud {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // Example: p opens 10 and closes 8, so mid is 9. An x that opens below p's low and closes at
    // 9.5 is bullish, because 9.5 lies between mid and p's open.
    const double mid = core::overflow_safe_midpoint(p.o, p.c);
    return signal(all(p.l > x.o, x.c > x.o, p.o > p.c, p.o > x.c, x.c > mid),
                  all(x.o > p.h, x.o > x.c, p.c > p.o, x.c > p.o, x.c < mid));
  }
};

// Thrusting, InNeck and OnNeck: a long bearish c1 and a bullish candle
// opening below its low; they differ in where the close lands.
inline bool neck_setup(const Bar& p, const Bar& x) {
  return all(p.range() > 0.0, p.o > p.c, p.o - p.c >= p.range() * 0.5, x.c > x.o, p.l > x.o);
}

struct Thrusting {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // Example: with p opening at 10 and closing at 8, the close must lie strictly between 8.2 and
    // 9.
    return signal(false, all(neck_setup(p, x), x.c > p.c + (p.o - p.c) * 0.1,
                             x.c < core::overflow_safe_midpoint(p.o, p.c)));
  }
};

struct InNeck {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // Both bounds are inclusive, so a close of exactly p.c plus 0.1 of the body counts as InNeck,
    // not Thrusting.
    return signal(false, all(neck_setup(p, x), x.c >= p.c, x.c <= p.c + (p.o - p.c) * 0.1));
  }
};

struct OnNeck {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // Example: with p's range 2.5, x must close within 0.125 of p's low.
    return signal(false, all(neck_setup(p, x), std::fabs(x.c - p.l) <= p.range() * 0.05));
  }
};

struct MatchingLow {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // Only the first argument can be true. Ranges 2 and 4 give a midpoint of 3 and a tolerance of
    // 0.15.
    return signal(all(p.o > p.c, x.o > x.c,
                      std::fabs(x.c - p.c) <= core::overflow_safe_midpoint(x.range(), p.range()) * 0.05),
                  false);
  }
};

struct HomingPigeon {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    // x's bearish body lies inside p's bearish body, edges allowed, and is strictly shorter.
    return signal(all(p.o > p.c, x.c >= p.c, x.o > x.c, p.o >= x.o, p.o - p.c > x.o - x.c), false);
  }
};

struct DojiStar {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const bool lead = all(x.range() > 0.0, p.range() > 0.0, p.body_size() >= p.range() * 0.5,
                          x.body_size() <= x.range() * 0.1);
    // The doji's body must clear p's close: wholly below it after a bearish p, wholly above it
    // after a bullish one.
    return signal(all(lead, x.top() < p.c, p.body() < 0.0), all(lead, p.body() > 0.0, x.bottom() > p.c));
  }
};

}  // namespace pattern::two_candle

using Engulfing = CandlePattern<pattern::two_candle::Engulfing>;
using Harami = CandlePattern<pattern::two_candle::Harami>;
using HaramiCross = CandlePattern<pattern::two_candle::HaramiCross>;
using Tweezer = CandlePattern<pattern::two_candle::Tweezer>;
using Kicking = CandlePattern<pattern::two_candle::Kicking>;
using KickingByLength = CandlePattern<pattern::two_candle::KickingByLength>;
using Counterattack = CandlePattern<pattern::two_candle::Counterattack>;
using SeparatingLines = CandlePattern<pattern::two_candle::SeparatingLines>;
using PiercingDarkCloud = CandlePattern<pattern::two_candle::PiercingDarkCloud>;
using Thrusting = CandlePattern<pattern::two_candle::Thrusting>;
using InNeck = CandlePattern<pattern::two_candle::InNeck>;
using OnNeck = CandlePattern<pattern::two_candle::OnNeck>;
using MatchingLow = CandlePattern<pattern::two_candle::MatchingLow>;
using HomingPigeon = CandlePattern<pattern::two_candle::HomingPigeon>;
using DojiStar = CandlePattern<pattern::two_candle::DojiStar>;

}  // namespace velmor::indicators
