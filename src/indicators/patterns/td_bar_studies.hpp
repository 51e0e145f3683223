#pragma once
// DeMark bar studies: the current candle judged against the one or two
// accepted candles before it, +1.0 bullish, -1.0 bearish, 0.0 neither (the
// bullish case is tried first). Written as candle-pattern rules, so the
// history, the warm-up and the refused candles are the patterns' own.
#include <algorithm>
#include <cstddef>

#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::td_bar {

// A close beyond the range of an inside bar.
struct Trap {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& p2, const Bar& p, const Bar& x) {
    const bool inside = all(p2.h > p.h, p.l > p2.l);
    return signal(all(inside, x.c > p.h), all(inside, x.c < p.l));
  }
};

// Opening on the right side of the previous close and closing beyond its range.
struct Propulsion {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    return signal(all(x.o >= p.c, x.c > p.h), all(x.o <= p.c, x.c < p.l));
  }
};

// Opening outside the previous range and trading back into it.
struct Open {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    return signal(all(x.o < p.l, x.h > p.l), all(x.o > p.h, x.l < p.h));
  }
};

// Buying and selling pressure against the previous bar's, over three
// closes moving one way.
struct Differential {
  static constexpr std::size_t candles = 3;
  static double judge(const Bar& p2, const Bar& p, const Bar& x) {
    const double buying = x.c - std::min(x.l, p.c);
    const double selling = std::max(x.h, p.c) - x.c;
    const double prior_buying = p.c - std::min(p.l, p2.c);
    const double prior_selling = std::max(p.h, p2.c) - p.c;
    return signal(all(p2.c > p.c, p.c > x.c, buying > prior_buying, selling < prior_selling),
                  all(p2.c < p.c, p.c < x.c, buying < prior_buying, selling > prior_selling));
  }
};

// Opening and closing within the previous body, ends included.
struct Clopwin {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    const double lo = p.bottom();
    const double hi = p.top();
    const bool within = all(lo <= x.o, x.o <= hi, lo <= x.c, x.c <= hi);
    return signal(all(within, x.c >= x.o), all(within, x.c < x.o));
  }
};

// Opening beyond the previous open and close and closing beyond both the
// other way.
struct Clop {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    return signal(all(x.o < p.o, x.o < p.c, x.c > p.o, x.c > p.c), all(x.o > p.o, x.o > p.c, x.c < p.o, x.c < p.c));
  }
};

// A lower close on a rising bar that undercuts the previous low, and its
// mirror.
struct Camouflage {
  static constexpr std::size_t candles = 2;
  static double judge(const Bar& p, const Bar& x) {
    return signal(all(x.c < p.c, x.c > x.o, x.l < p.l), all(x.c > p.c, x.c < x.o, x.h > p.h));
  }
};

}  // namespace pattern::td_bar

using TdTrap = CandlePattern<pattern::td_bar::Trap>;
using TdPropulsion = CandlePattern<pattern::td_bar::Propulsion>;
using TdOpen = CandlePattern<pattern::td_bar::Open>;
using TdDifferential = CandlePattern<pattern::td_bar::Differential>;
using TdClopwin = CandlePattern<pattern::td_bar::Clopwin>;
using TdClop = CandlePattern<pattern::td_bar::Clop>;
using TdCamouflage = CandlePattern<pattern::td_bar::Camouflage>;

}  // namespace velmor::indicators
