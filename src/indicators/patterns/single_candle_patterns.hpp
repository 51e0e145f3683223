#pragma once
// Patterns judged on the current candle's shape alone, and the two line
// patterns that compare its range with the five ranges before it. Every
// shape rule first needs a positive range.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/patterns/candle_pattern.hpp"

namespace velmor::indicators {

namespace pattern::single_candle {

inline constexpr double kDojiBody = 0.1;
inline constexpr double kSpinningTopBody = 0.3;
inline constexpr double kShadowTolerance = 0.05;

// Small body, shadows of at least the given fractions of the range.
inline bool doji_with_shadows(const Bar& x, double lower_min, double upper_min) {
  const double r = x.range();
  return all(x.body_size() <= kDojiBody * r, x.lower() >= r * lower_min, x.upper() >= r * upper_min);
}

// Non-zero body, the long shadow at least twice the body, the other at most
// the body.
inline bool long_shadow(double body_size, double long_side, double short_side) {
  return all(body_size != 0.0, twice(body_size) <= long_side, short_side <= body_size);
}

// A long body (at least `body_min` of the range) opening at its extreme:
// bullish when the open is within 0.05 of the range of the low, bearish
// when within that of the high.
inline double opening_belt(const Bar& x, double body_min) {
  const double r = x.range();
  const bool lead = x.body_size() >= body_min * r;
  return signal(all(lead, x.c > x.o, x.o - x.l <= r * kShadowTolerance),
                all(lead, x.c < x.o, x.h - x.o <= r * kShadowTolerance));
}

// A shape rule over one candle: Shape::test(x) runs only on a positive
// range.
template <class Shape>
struct PositiveRange {
  static constexpr std::size_t candles = 1;
  static double judge(const Bar& x) { return x.range() > 0.0 ? Shape::test(x) : kAbsent; }
};

struct DojiShape : PositiveRange<DojiShape> {
  static double test(const Bar& x) { return signal(x.body_size() <= kDojiBody * x.range(), false); }
};
struct LongLeggedDojiShape : PositiveRange<LongLeggedDojiShape> {
  static double test(const Bar& x) { return signal(doji_with_shadows(x, 0.3, 0.3), false); }
};
struct HighWaveShape : PositiveRange<HighWaveShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    return signal(all(x.lower() >= r * 0.4, x.upper() >= r * 0.4), false);
  }
};
struct RickshawManShape : PositiveRange<RickshawManShape> {
  static double test(const Bar& x) {
    if (!doji_with_shadows(x, 0.3, 0.3)) return kAbsent;
    const double p = (core::overflow_safe_midpoint(x.o, x.c) - x.l) / x.range();
    return signal(all(p >= 0.4, p <= 0.6), false);
  }
};
struct DragonflyDojiShape : PositiveRange<DragonflyDojiShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    return signal(all(x.body_size() <= 0.1 * r, x.lower() >= r * 0.5, x.upper() <= 0.1 * r), false);
  }
};
struct GravestoneDojiShape : PositiveRange<GravestoneDojiShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    return signal(false, all(x.body_size() <= 0.1 * r, x.upper() >= r * 0.5, x.lower() <= 0.1 * r));
  }
};
struct TakuriShape : PositiveRange<TakuriShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    return signal(all(x.body_size() <= 0.1 * r, x.lower() >= r * 0.7, x.upper() <= 0.05 * r), false);
  }
};
// Hammer and HangingMan are one shape reported with opposite signs; so are
// InvertedHammer and ShootingStar.
template <bool Bullish>
struct LowerShadowShape : PositiveRange<LowerShadowShape<Bullish>> {
  static double test(const Bar& x) {
    const bool ok = long_shadow(x.body_size(), x.lower(), x.upper());
    return signal(Bullish & ok, ok);
  }
};
template <bool Bullish>
struct UpperShadowShape : PositiveRange<UpperShadowShape<Bullish>> {
  static double test(const Bar& x) {
    const bool ok = long_shadow(x.body_size(), x.upper(), x.lower());
    return signal(Bullish & ok, ok);
  }
};
struct SpinningTopShape : PositiveRange<SpinningTopShape> {
  static double test(const Bar& x) {
    const double s = x.body_size();
    const bool ok = all(s != 0.0, s <= x.range() * kSpinningTopBody, x.upper() >= twice(s), x.lower() >= twice(s));
    return signal(all(ok, x.c > x.o), ok);
  }
};
struct MarubozuShape : PositiveRange<MarubozuShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    const bool ok = all(x.body() != 0.0, x.upper() <= r * kShadowTolerance, x.lower() <= r * kShadowTolerance);
    return signal(all(ok, x.c > x.o), ok);
  }
};
struct OpeningMarubozuShape : PositiveRange<OpeningMarubozuShape> {
  static double test(const Bar& x) { return opening_belt(x, 0.7); }
};
struct ClosingMarubozuShape : PositiveRange<ClosingMarubozuShape> {
  static double test(const Bar& x) {
    const double r = x.range();
    const bool lead = x.body_size() >= 0.7 * r;
    return signal(all(lead, x.h - x.c <= r * kShadowTolerance, x.c > x.o),
                  all(lead, x.c < x.o, x.c - x.l <= r * kShadowTolerance));
  }
};
struct BeltHoldShape : PositiveRange<BeltHoldShape> {
  static double test(const Bar& x) { return opening_belt(x, 0.5); }
};

}  // namespace pattern::single_candle

using Doji = CandlePattern<pattern::single_candle::DojiShape>;
using LongLeggedDoji = CandlePattern<pattern::single_candle::LongLeggedDojiShape>;
using HighWave = CandlePattern<pattern::single_candle::HighWaveShape>;
using RickshawMan = CandlePattern<pattern::single_candle::RickshawManShape>;
using DragonflyDoji = CandlePattern<pattern::single_candle::DragonflyDojiShape>;
using GravestoneDoji = CandlePattern<pattern::single_candle::GravestoneDojiShape>;
using Takuri = CandlePattern<pattern::single_candle::TakuriShape>;
using Hammer = CandlePattern<pattern::single_candle::LowerShadowShape<true>>;
using HangingMan = CandlePattern<pattern::single_candle::LowerShadowShape<false>>;
using InvertedHammer = CandlePattern<pattern::single_candle::UpperShadowShape<true>>;
using ShootingStar = CandlePattern<pattern::single_candle::UpperShadowShape<false>>;
using SpinningTop = CandlePattern<pattern::single_candle::SpinningTopShape>;
using Marubozu = CandlePattern<pattern::single_candle::MarubozuShape>;
using OpeningMarubozu = CandlePattern<pattern::single_candle::OpeningMarubozuShape>;
using ClosingMarubozu = CandlePattern<pattern::single_candle::ClosingMarubozuShape>;
using BeltHold = CandlePattern<pattern::single_candle::BeltHoldShape>;

// ShortLine and LongLine: a candle whose range is below (ShortLine) or above
// (LongLine) the mean range of the five candles before it, with a body of at
// least half its range; +1.0 when bullish, -1.0 otherwise.
template <bool Long>
class RangeLine {
 public:
  static constexpr std::size_t kPeriod = 5;

  static std::expected<RangeLine, core::IndicatorError> create() { return RangeLine{}; }

  // None for the first five candles (they only fill the window), then a
  // value on every candle.
  std::optional<double> update(const core::Candle& c) {
    const pattern::Bar x = pattern::Bar::of(c);
    const double r = x.range();
    if (count_ < kPeriod) {
      ranges_[count_++] = r;
      return std::nullopt;
    }
    // Oldest first; the current range is not part of the mean. Five values
    // move by copying, which is cheaper than a ring's index arithmetic.
    double sum = ranges_[0];
    for (std::size_t i = 1; i < kPeriod; ++i) sum += ranges_[i];
    const double average = sum / static_cast<double>(kPeriod);
    for (std::size_t i = 1; i < kPeriod; ++i) ranges_[i - 1] = ranges_[i];
    ranges_[kPeriod - 1] = r;
    const bool ok = pattern::all(Long ? r > average : average > r, x.body_size() >= 0.5 * r);
    return pattern::signal(pattern::all(ok, x.c > x.o), ok);
  }

  // The window length, 5, though the first value comes with the sixth
  // candle: the registry's declared figure.
  std::uint64_t warm_up() const noexcept { return kPeriod; }

 private:
  std::array<double, kPeriod> ranges_{};  // oldest first
  std::size_t count_ = 0;
};

using ShortLine = RangeLine<false>;
using LongLine = RangeLine<true>;

}  // namespace velmor::indicators
