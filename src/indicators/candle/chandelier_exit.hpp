#pragma once
// ATR channel exits: "ChandelierExit" (the window's extremes offset by a
// multiple of the ATR) and "ChandeKrollStop" (those first-stage stops
// smoothed by their own extremes over a second window).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"
#include "indicators/framework/window_extremes.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> CHANDELIER_OUTPUTS = {"long_stop", "short_stop"};
inline constexpr std::array<std::string_view, 2> CHANDE_KROLL_OUTPUTS = {"stop_long", "stop_short"};

// The highest high and lowest low of the last n candles and their ATR,
// all stepped on every valid candle.
struct AtrChannel {
  struct Band {
    double highest;
    double lowest;
    double width;  // atr * m
  };

  explicit AtrChannel(std::uint64_t n) : atr(n), highs(n), lows(n) {}

  // Once both the ATR and the window are complete.
  std::optional<Band> update(const core::Candle& c, double m) {
    const auto a = atr.update(c);
    highs.push(c.high);
    lows.push(c.low);
    if (!a || highs.pushed() < atr.n) return std::nullopt;
    return Band{highs.max(), lows.min(), *a * m};
  }

  AtrState atr;
  WindowExtremes highs;
  WindowExtremes lows;
};

class ChandelierExit {
 public:
  static constexpr const auto& output_names = CHANDELIER_OUTPUTS;
  // Multiplier not positive, then n zero, then n above MAX_PERIOD.
  static std::expected<ChandelierExit, core::IndicatorError> create(std::uint64_t n, double m);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return channel_.atr.n; }

 private:
  ChandelierExit(std::uint64_t n, double m) : channel_(n), m_(m) {}
  AtrChannel channel_;
  double m_;
};

class ChandeKrollStop {
 public:
  static constexpr const auto& output_names = CHANDE_KROLL_OUTPUTS;
  // Multiplier not positive; then q zero, q above MAX_PERIOD; then p.
  static std::expected<ChandeKrollStop, core::IndicatorError> create(std::uint64_t p, double m, std::uint64_t q);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  // p + q - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  ChandeKrollStop(std::uint64_t p, double m, std::uint64_t q)
      : channel_(p), high_stops_(q), low_stops_(q), m_(m), q_(q) {}
  AtrChannel channel_;
  WindowExtremes high_stops_;
  WindowExtremes low_stops_;
  double m_;
  std::uint64_t q_;
};

}  // namespace velmor::indicators
