#pragma once
// Plain stop and trend references over n candles: "DonchianStop" (the
// window's lowest low and highest high), "TtmTrend" (the close against the
// average of the candle midpoints) and "TimeBasedStop" (the elapsed share
// of an n-bar holding period).
#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/disparity_index.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class DonchianStop {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"stop_long", "stop_short"};

  // Period 0, then above MAX_PERIOD.
  static std::expected<DonchianStop, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return DonchianStop(n);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    highs_.push(c.high);
    lows_.push(c.low);
    if (highs_.pushed() < n_) return std::nullopt;
    out[0] = lows_.min();
    out[1] = highs_.max();
    return out[0];
  }

  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit DonchianStop(std::uint64_t n) : highs_(n), lows_(n), n_(n) {}

  WindowExtremes highs_;
  WindowExtremes lows_;
  std::uint64_t n_;
};

// Built by the disparity index's constructor: its ring takes the midpoints.
class TtmTrend {
 public:
  static std::expected<TtmTrend, core::IndicatorError> create(std::uint64_t n) {
    auto s = DisparityIndex::create(n);
    if (!s) return std::unexpected(s.error());
    return TtmTrend(std::move(*s));
  }

  std::optional<double> update(const core::Candle& c) {
    const auto average = s_.ring().update(core::overflow_safe_midpoint(c.high, c.low));
    if (!average) return std::nullopt;
    return c.close > *average ? 1.0 : -1.0;
  }

  std::uint64_t warm_up() const noexcept { return s_.warm_up(); }

 private:
  explicit TtmTrend(DisparityIndex s) : s_(std::move(s)) {}
  DisparityIndex s_;
};

class TimeBasedStop {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<TimeBasedStop, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return TimeBasedStop(n);
  }

  std::optional<double> update(const core::Candle&) {
    // The value stays 1 from the n-th candle on: counting further changes
    // nothing (and cannot wrap).
    if (count_ < n_) ++count_;
    return std::min(static_cast<double>(count_) / nf_, 1.0);
  }

  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit TimeBasedStop(std::uint64_t n) : n_(n), nf_(static_cast<double>(n)) {}

  std::uint64_t n_;
  double nf_;
  std::uint64_t count_ = 0;
};

}  // namespace velmor::indicators
