#pragma once
// The highest high and lowest low of the last n candles, and two types on
// them: "MidPrice" (their midpoint) and "WilliamsR" (where the close lies
// between them, 0 at the high to -100 at the low). "Donchian" builds the
// same window.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/high_low_window.hpp"

namespace velmor::indicators {

struct HighLow {
  double highest;
  double lowest;
};

class MidPriceWindow {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<MidPriceWindow, core::IndicatorError> create(std::uint64_t n);

  // c must have passed the candle check. From the n-th candle on.
  std::optional<HighLow> update(const core::Candle& c) {
    window_.push(c.high, c.low);
    if (!window_.full()) return std::nullopt;
    return HighLow{window_.highest(), window_.lowest()};
  }

  std::uint64_t warm_up() const noexcept { return window_.period(); }
  const HighLowWindow& window() const noexcept { return window_; }

 private:
  explicit MidPriceWindow(std::uint64_t n) : window_(n) {}
  HighLowWindow window_;
};

class MidPrice {
 public:
  static std::expected<MidPrice, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return window_.warm_up(); }

 private:
  explicit MidPrice(MidPriceWindow w) : window_(w) {}
  MidPriceWindow window_;
};

class WilliamsR {
 public:
  static std::expected<WilliamsR, core::IndicatorError> create(std::uint64_t n);
  // -50 for a flat window; -0.0 when the close is the highest high.
  std::optional<double> update(const core::Candle& c);
  std::uint64_t warm_up() const noexcept { return window_.warm_up(); }

 private:
  explicit WilliamsR(MidPriceWindow w) : window_(w) {}
  MidPriceWindow window_;
};

}  // namespace velmor::indicators
