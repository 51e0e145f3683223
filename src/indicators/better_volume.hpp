#pragma once
// "BetterVolume": each bar's volume classed against the n - 1 bars before
// it: 4 climax with churn, +-3 climax (by the body's direction), 2 churn,
// 1 low volume, 0 none. Climax: range x volume above every earlier one;
// churn: volume per unit of range above every earlier bar with range.
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/adapter.hpp"
#include "indicators/window_extremes.hpp"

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
    const double rv = range * c.volume;
    // Bars without range never take part in the churn test: NaN is never
    // an extreme.
    const double vr = range > 0.0 ? c.volume / range : std::numeric_limits<double>::quiet_NaN();
    // The extremes of the earlier bars, read before this one joins them.
    const double lowest_volume = volume_.min();
    const double highest_rv = range_volume_.max();
    const double highest_vr = volume_per_range_.max();
    if (n_ > 1) {
      volume_.push(c.volume);
      range_volume_.push(rv);
      volume_per_range_.push(vr);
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
  // The windows hold the n - 1 bars before the newest; with n = 1 they
  // stay empty (their extremes +-infinity).
  explicit BetterVolume(std::uint64_t n) : n_(n), volume_(n - 1), range_volume_(n - 1), volume_per_range_(n - 1) {}

  std::uint64_t n_;
  std::uint64_t seen_ = 0;
  WindowExtremes volume_;
  WindowExtremes range_volume_;
  WindowExtremes volume_per_range_;
};

}  // namespace velmor::indicators
