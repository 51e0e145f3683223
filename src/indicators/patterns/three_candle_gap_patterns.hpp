#pragma once
// Three-candle patterns whose third candle fills or holds a gap, the
// two-crow patterns, and the inside-bar false breakout. Candles are c2
// (oldest), c1 and the current candle x. Gaps are strict.
#include <cmath>
#include <cstddef>

#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::three_candle {

struct UpsideGapTwoCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(c2.c > c2.o, c1.o > c1.c, c1.c > c2.c, x.o > x.c, x.o > c1.o, x.c < c1.c, x.c > c2.c));
  }
};

struct TwoCrows {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(c2.c > c2.o, c1.o > c1.c, c1.c > c2.c, x.o > x.c, c1.o > x.o, x.o > c1.c, c2.c > x.c,
                             x.c > c2.o));
  }
};

struct UpsideGapThreeMethods {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c2.c > c2.o, c1.c > c1.o, c2.c < c1.o, x.c < x.o, x.o > c1.o, x.o < c1.c, x.c < c2.c,
                      x.c > c2.o),
                  false);
  }
};

struct DownsideGapThreeMethods {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(false, all(c2.o > c2.c, c1.o > c1.c, c1.o < c2.c, x.o < x.c, x.o < c1.o, x.o > c1.c, x.c < c2.o,
                             x.c > c2.c));
  }
};

struct TasukiGap {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c2.c > c2.o, c1.c > c1.o, c2.c < c1.o, x.c < x.o, c1.o < x.o, x.o < c1.c, c2.c < x.c,
                      x.c < c1.o),
                  all(c2.o > c2.c, c1.o > c1.c, c1.o < c2.c, x.o < x.c, c1.c < x.o, x.o < c1.o, c1.o < x.c,
                      x.c < c2.c));
  }
};

// Two bullish candles of similar size opening together; the side on which
// c1's body stands apart from c2's gives the direction.
struct GapSideBySideWhite {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c1.range() > 0.0, c1.c > c1.o, x.c > x.o, std::fabs(x.o - c1.o) <= c1.range() * 0.1,
                          c1.c - c1.o <= twice(x.c - x.o), x.c - x.o <= twice(c1.c - c1.o));
    return signal(all(lead, c1.bottom() > c2.top()), all(lead, c2.bottom() > c1.top()));
  }
};

struct UniqueThreeRiver {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(all(c2.o > c2.c, c2.range() * 0.5 <= c2.o - c2.c, c1.o > c1.c, c1.o <= c2.o, c2.c <= c1.c,
                      c1.l < c2.l, x.c > x.o, x.c - x.o <= x.range() * 0.3, x.h <= c1.c),
                  false);
  }
};

struct StickSandwich {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    return signal(
        all(c2.o > c2.c, c1.c > c1.o, x.o > x.c, c2.c < c1.l, std::fabs(x.c - c2.c) <= c2.range() * 0.1), false);
  }
};

// Long bodies around a small one; the bodies are measured as fractions of
// their ranges once the ranges are known to be positive.
struct TowerTopBottom {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    if (!(x.range() > 0.0 && c2.range() > 0.0)) return kAbsent;
    const bool small_middle = c1.range() <= 0.0 || c1.body_size() / c1.range() <= 0.3;
    const bool lead =
        all(x.body_size() / x.range() >= 0.5, c2.body_size() / c2.range() >= 0.5, small_middle);
    return signal(all(lead, c2.c <= c2.o, x.c > x.o), all(lead, c2.c > c2.o, x.c <= x.o));
  }
};

// An inside bar and a break of it; reported opposite to the break.
struct Hikkake {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& c2, const Bar& c1, const Bar& x) {
    const bool lead = all(c2.h > c1.h, c1.l > c2.l);
    return signal(all(lead, x.h < c1.h, x.l < c1.l), all(lead, x.h > c1.h, x.l > c1.l));
  }
};

}  // namespace pattern::three_candle

using UpsideGapTwoCrows = CandlePattern<pattern::three_candle::UpsideGapTwoCrows>;
using TwoCrows = CandlePattern<pattern::three_candle::TwoCrows>;
using UpsideGapThreeMethods = CandlePattern<pattern::three_candle::UpsideGapThreeMethods>;
using DownsideGapThreeMethods = CandlePattern<pattern::three_candle::DownsideGapThreeMethods>;
using TasukiGap = CandlePattern<pattern::three_candle::TasukiGap>;
using GapSideBySideWhite = CandlePattern<pattern::three_candle::GapSideBySideWhite>;
using UniqueThreeRiver = CandlePattern<pattern::three_candle::UniqueThreeRiver>;
using StickSandwich = CandlePattern<pattern::three_candle::StickSandwich>;
using TowerTopBottom = CandlePattern<pattern::three_candle::TowerTopBottom>;
using Hikkake = CandlePattern<pattern::three_candle::Hikkake>;

}  // namespace velmor::indicators
