#pragma once
// Parameterless studies of volume and close-to-close movement. "Obv",
// "Pvi", "Nvi", "Adl", "VolumePriceTrend" and "Wad" accumulate from the
// first valid candle for the whole run; "IntradayIntensity" and
// "MarketFacilitationIndex" measure each bar alone. Every product-plus-sum
// is a rounded product, then the addition.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/money_flow.hpp"

namespace velmor::indicators {

// All ones when keep, else zero: selects a value's bits without a branch.
inline std::uint64_t pick_mask(bool keep) { return 0 - static_cast<std::uint64_t>(keep); }

// The Williams accumulation/distribution line: each close's move measured
// from the true low (on a rise) or the true high (on a fall). The first
// candle only records its close.
class WilliamsAdLine {
 public:
  // The line after c, or nothing on the first candle.
  std::optional<double> update(const core::Candle& c) {
    const auto prev = prev_close_;
    prev_close_ = c.close;
    if (!prev) return std::nullopt;
    // Both moves computed and one picked by mask: the direction is a coin
    // toss a branch predictor cannot learn. Every price here is finite (a
    // checked candle's), so the plain minimum and maximum ignore no NaN.
    // The line is never -0.0, so adding +0.0 on an unchanged close keeps it.
    const double up = c.close - std::min(c.low, *prev);
    const double down = c.close - std::max(c.high, *prev);
    const std::uint64_t bits = (std::bit_cast<std::uint64_t>(up) & pick_mask(c.close > *prev)) |
                               (std::bit_cast<std::uint64_t>(down) & pick_mask(c.close < *prev));
    line_ = line_ + std::bit_cast<double>(bits);
    return line_;
  }

 private:
  std::optional<double> prev_close_;
  double line_ = 0.0;
};

// Volume added on a higher close, taken away on a lower one.
class Obv {
 public:
  static std::expected<Obv, core::IndicatorError> create() { return Obv(); }
  std::optional<double> update(const core::Candle& c) {
    // The volume, its negation or +0.0 picked by mask rather than branched
    // on (see WilliamsAdLine): obv - v is obv + (-v), and obv is never
    // -0.0, so adding +0.0 keeps it.
    const double p = prev_close_.value_or(c.close);
    const std::uint64_t bits = (std::bit_cast<std::uint64_t>(c.volume) & pick_mask(c.close > p)) |
                               (std::bit_cast<std::uint64_t>(-c.volume) & pick_mask(c.close < p));
    obv_ = obv_ + std::bit_cast<double>(bits);
    prev_close_ = c.close;
    return obv_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  std::optional<double> prev_close_;
  double obv_ = 0.0;
};

// An index from 1000 that follows the close's relative change only on bars
// whose volume rises ("Pvi") or falls ("Nvi") from the previous bar's.
template <bool OnRise>
class VolumeIndex {
 public:
  static std::expected<VolumeIndex, core::IndicatorError> create() { return VolumeIndex(); }
  std::optional<double> update(const core::Candle& c) {
    if (has_prev_ && prev_close_ != 0.0 && (OnRise ? c.volume > prev_volume_ : c.volume < prev_volume_))
      index_ = ((c.close - prev_close_) / prev_close_) * index_ + index_;
    has_prev_ = true;
    prev_close_ = c.close;
    prev_volume_ = c.volume;
    return index_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  bool has_prev_ = false;
  double prev_close_ = 0.0;
  double prev_volume_ = 0.0;
  double index_ = 1000.0;
};

using Pvi = VolumeIndex<true>;
using Nvi = VolumeIndex<false>;

// The running sum of money-flow volume.
class Adl {
 public:
  static std::expected<Adl, core::IndicatorError> create() { return Adl(); }
  std::optional<double> update(const core::Candle& c) {
    line_ = line_ + money_flow_volume(c);
    return line_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double line_ = 0.0;
};

// Volume times the close's relative change, summed; a zero previous close
// adds volume times 0.
class VolumePriceTrend {
 public:
  static std::expected<VolumePriceTrend, core::IndicatorError> create() { return VolumePriceTrend(); }
  std::optional<double> update(const core::Candle& c) {
    if (prev_close_) {
      const double r = *prev_close_ == 0.0 ? 0.0 : (c.close - *prev_close_) / *prev_close_;
      vpt_ = c.volume * r + vpt_;
    }
    prev_close_ = c.close;
    return vpt_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  std::optional<double> prev_close_;
  double vpt_ = 0.0;
};

// The Williams accumulation/distribution line, from the second candle.
class Wad {
 public:
  static std::expected<Wad, core::IndicatorError> create() { return Wad(); }
  std::optional<double> update(const core::Candle& c) { return line_.update(c); }
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  WilliamsAdLine line_;
};

// Volume times where the close sits in the range, per bar; 0 without range.
class IntradayIntensity {
 public:
  static std::expected<IntradayIntensity, core::IndicatorError> create() { return IntradayIntensity(); }
  std::optional<double> update(const core::Candle& c) const {
    const double range = c.high - c.low;
    if (!(range > 0.0)) return 0.0;
    return (c.volume * (((c.close + c.close) - c.high) - c.low)) / range;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
};

// Range per unit of volume; nothing on a bar without volume.
class MarketFacilitationIndex {
 public:
  static std::expected<MarketFacilitationIndex, core::IndicatorError> create() { return MarketFacilitationIndex(); }
  std::optional<double> update(const core::Candle& c) const {
    if (c.volume == 0.0) return std::nullopt;
    return (c.high - c.low) / c.volume;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
};

}  // namespace velmor::indicators
