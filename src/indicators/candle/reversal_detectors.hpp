#pragma once
// Turning points rather than levels: "ZigZag" (a swing confirmed once price
// has retraced a fixed fraction from it) and "ThreeLineBreak" (the
// direction of a line-break chart).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/swing_tracker.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

class ZigZag {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"swing", "direction"};

  static std::expected<ZigZag, core::IndicatorError> create(double threshold) {
    if (!(threshold > 0.0) || threshold >= 1.0)
      return std::unexpected(core::IndicatorError::invalid_period("ZigZag threshold must be a finite fraction in (0, 1)"));
    return ZigZag(threshold);
  }

  // A value only on the bar that confirms a swing.
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    if (!swings_.update(c.high, c.low)) return std::nullopt;
    const SwingPoint& p = swings_.swings.back();
    out[0] = p.price;
    out[1] = p.kind;
    return p.price;
  }

  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit ZigZag(double threshold) : swings_(threshold, 1) {}

  SwingTracker swings_;
};

class ThreeLineBreak {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<ThreeLineBreak, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return ThreeLineBreak(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double close = c.close;
    if (lines_.pushed() == 0) {
      draw(close);
      return std::nullopt;
    }
    // A line either continues the side or reverses it past the kept lines'
    // extreme, never both on one bar.
    if (direction_ >= 0) {
      if (close > last_) {
        direction_ = 1;
        draw(close);
      } else if (close < lines_.min()) {
        direction_ = -1;
        draw(close);
      }
    } else if (close < last_) {
      direction_ = -1;
      draw(close);
    } else if (close > lines_.max()) {
      direction_ = 1;
      draw(close);
    }
    if (direction_ == 0) return std::nullopt;
    return static_cast<double>(direction_);
  }

  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit ThreeLineBreak(std::uint64_t n) : lines_(n) {}

  void draw(double close) {
    lines_.push(close);
    last_ = close;
  }

  WindowExtremes lines_;  // the closes of the last n lines
  double last_ = 0.0;      // the newest line's close
  std::int8_t direction_ = 0;
};

}  // namespace velmor::indicators
