#pragma once
// "BetterVolume": each bar's volume classed against the n - 1 bars before
// it: 4 climax with churn, +-3 climax (by the body's direction), 2 churn,
// 1 low volume, 0 none. Climax: range x volume above every earlier one;
// churn: volume per unit of range above every earlier bar with range.
#include <cmath>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/high_low_window.hpp"

namespace velmor::indicators {

class BetterVolume {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<BetterVolume, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return BetterVolume(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double range = c.high - c.low;
    // A bar without range never takes part in the churn test, and an
    // undefined range x volume (an overflowing range without volume) never
    // in the climax test: -infinity never beats a strict comparison.
    const double rv = std::isnan(range * c.volume) ? kNone : range * c.volume;
    const double vr = range > 0.0 ? c.volume / range : kNone;
    // The extremes of the n - 1 earlier bars, read before this one joins.
    double lowest_volume = kAll;
    double highest_rv = kNone;
    double highest_vr = kNone;
    if (n_ > 1) {
      if (volume_rv_.full()) {
        lowest_volume = volume_rv_.lowest();
        highest_rv = volume_rv_.highest();
        highest_vr = vr_.highest();
      }
      volume_rv_.push(rv, c.volume);
      vr_.push(vr, vr);
    }
    if (seen_ < n_) ++seen_;
    if (seen_ < n_) return std::nullopt;
    const bool climax = rv > highest_rv;
    const bool churn = range > 0.0 && vr > highest_vr;
    if (climax && churn) return 4.0;
    if (climax) return c.close < c.open ? -3.0 : 3.0;
    if (churn) return 2.0;
    return c.volume < lowest_volume ? 1.0 : 0.0;
  }

  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  static constexpr double kNone = -std::numeric_limits<double>::infinity();
  static constexpr double kAll = std::numeric_limits<double>::infinity();

  // The windows hold the n - 1 bars before the newest (unused with n = 1).
  explicit BetterVolume(std::uint64_t n) : n_(n), volume_rv_(n > 1 ? n - 1 : 1), vr_(n > 1 ? n - 1 : 1) {}

  std::uint64_t n_;
  std::uint64_t seen_ = 0;
  HighLowWindow volume_rv_;  // highest range x volume, lowest volume
  HighLowWindow vr_;         // highest volume per range (the low unused)
};

}  // namespace velmor::indicators
