#pragma once
// Three-candle patterns: stars (a small middle candle between two larger
// ones), confirmations of an inside or engulfing pair, and runs of one
// colour. Candles are c2 (oldest), c1 and the current candle x.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::three_candle {

inline constexpr double kPenetration = 0.3;

struct MorningEveningStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const double star = twice(c1.body_size());
    const bool lead = all(x.body() != 0.0, c2.body() != 0.0, star <= c2.body_size(), star <= x.body_size());
    const double reach = c2.body_size() * 0.3;
    return signal(all(lead, x.c > c2.c + reach, x.c > x.o, c2.o > c2.c, c2.c > c1.top()),
                  all(lead, c2.c < c1.bottom(), c2.o < c2.c, x.c < x.o, x.c < c2.c - reach));
  }
};

// A long bearish c2, a doji star gapping below it and a bullish candle
// gapping above the star, closing past 0.3 of c2's body. The evening star is
// the same rule on mirrored candles.
inline bool morning_doji_star(const Bar& c2, const Bar& c1, const Bar& x) {
  return all(c2.range() > 0.0, c1.range() > 0.0, c2.o - c2.c >= c2.range() * 0.5,
             c1.body_size() <= c1.range() * 0.1, x.bottom() > c1.top(), x.c > x.o, c2.c > c1.top(),
             x.c > c2.c + (c2.o - c2.c) * kPenetration);
}

struct MorningDojiStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) { return signal(morning_doji_star(c2, c1, x), false); }
};

struct EveningDojiStar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, morning_doji_star(mirror(c2), mirror(c1), mirror(x)));
  }
};

// The star is a doji by relative price; the gaps are between shadows.
struct AbandonedBaby {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = prices_match(c1.c, c1.o);
    return signal(all(lead, c2.o > c2.c, c2.l > c1.h, x.c > x.o, x.l > c1.h),
                  all(lead, c2.c > c2.o, c1.l > c2.h, x.o > x.c, c1.l > x.h));
  }
};

// Three dojis; the bearish form is tried first.
struct Tristar {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c2.doji(0.1), c1.doji(0.1), x.doji(0.1));
    const bool bearish = all(lead, c1.bottom() > c2.top(), c1.top() > x.top());
    return signal(all(lead, !bearish, x.bottom() > c1.bottom(), c2.bottom() > c1.top()), bearish);
  }
};

struct ThreeInside {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c2.body() != 0.0, c1.body() != 0.0, c1.body_size() < c2.body_size());
    return signal(all(lead, c2.o > c2.c, c1.c > c1.o, c2.o >= c1.c, c1.o >= c2.c, x.c > x.o, x.c > c2.o),
                  all(lead, c2.c > c2.o, c1.o > c1.c, c1.c >= c2.o, c2.c >= c1.o, x.o > x.c, x.c < c2.o));
  }
};

struct ThreeOutside {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c2.body() != 0.0, c2.body_size() < c1.body_size());
    return signal(all(lead, c2.o > c2.c, c1.c > c1.o, c1.c >= c2.o, c2.c >= c1.o, x.c > x.o, x.c > c1.c),
                  all(lead, c2.c > c2.o, c1.o > c1.c, c2.o >= c1.c, c1.o >= c2.c, x.o > x.c, x.c < c1.c));
  }
};

// Three rising bullish candles, each opening within the previous body.
inline bool three_soldiers(const Bar& c2, const Bar& c1, const Bar& x) {
  return all(c2.c > c2.o, c1.c > c1.o, x.c > x.o, c1.c > c2.c, x.c > c1.c, c2.o <= c1.o, c1.o <= c2.c, c1.o <= x.o,
             x.o <= c1.c);
}

struct ThreeSoldiersOrCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(three_soldiers(c2, c1, x), all(c2.o > c2.c, c1.o > c1.c, x.o > x.c, c1.c < c2.c, x.c < c1.c,
                                                 c2.c <= c1.o, c1.o <= c2.o, c1.c <= x.o, x.o <= c1.o));
  }
};

// Soldiers with shrinking bodies and a growing upper shadow on the last.
struct AdvanceBlock {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(x.h - x.c > 0.0, x.h - x.c >= c1.h - c1.c, c1.c - c1.o > x.c - x.o,
                             c2.c - c2.o > c1.c - c1.o, three_soldiers(c2, c1, x)));
  }
};

struct StalledPattern {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(x.range() > 0.0, c1.range() > 0.0, c2.range() > 0.0, c2.o < c2.c, c1.o < c1.c,
                             x.o < x.c, c2.c < c1.c, c1.c < x.c, c2.c - c2.o >= c2.range() * 0.5,
                             c1.c - c1.o >= 0.5 * c1.range(), x.c - x.o <= x.range() * 0.3,
                             x.o >= c1.c + c1.range() * (-0.1)));
  }
};

struct IdenticalThreeCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(c2.o > c2.c, c1.o > c1.c, x.o > x.c, c2.c > c1.c, c1.c > x.c,
                             prices_match(c1.o, c2.c), prices_match(x.o, c1.c)));
  }
};

struct ThreeStarsInSouth {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    // The third candle is a small marubozu: shadows within a tolerance of
    // the price level.
    const double t = kPriceTolerance * std::max(std::fabs(x.h), std::fabs(x.l));
    return signal(all(c2.o > c2.c, c2.c - c2.l >= c2.o - c2.c, c1.o > c1.c, c1.o - c1.c < c2.o - c2.c, c2.c <= c1.o,
                      c1.o <= c2.o, c1.c > c2.c, c1.l > c2.l, x.o > x.c, x.h < c1.h, x.l > c1.l, x.h - x.o <= t,
                      x.c - x.l <= t),
                  false);
  }
};

}  // namespace pattern::three_candle

using MorningEveningStar = CandlePattern<pattern::three_candle::MorningEveningStar>;
using MorningDojiStar = CandlePattern<pattern::three_candle::MorningDojiStar>;
using EveningDojiStar = CandlePattern<pattern::three_candle::EveningDojiStar>;
using AbandonedBaby = CandlePattern<pattern::three_candle::AbandonedBaby>;
using Tristar = CandlePattern<pattern::three_candle::Tristar>;
using ThreeInside = CandlePattern<pattern::three_candle::ThreeInside>;
using ThreeOutside = CandlePattern<pattern::three_candle::ThreeOutside>;
using ThreeSoldiersOrCrows = CandlePattern<pattern::three_candle::ThreeSoldiersOrCrows>;
using AdvanceBlock = CandlePattern<pattern::three_candle::AdvanceBlock>;
using StalledPattern = CandlePattern<pattern::three_candle::StalledPattern>;
using IdenticalThreeCrows = CandlePattern<pattern::three_candle::IdenticalThreeCrows>;
using ThreeStarsInSouth = CandlePattern<pattern::three_candle::ThreeStarsInSouth>;

}  // namespace velmor::indicators
