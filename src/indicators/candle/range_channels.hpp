#pragma once
// Channels on a window's range: "Donchian" (highest high, midpoint, lowest
// low), "HurstChannel" (the mean close +- a multiple of the high-low
// range), "MurreyMathLines" (the range cut into eighths) and
// "ProjectionBands" (the projection band core's three lines).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/high_low_window.hpp"
#include "indicators/candle/mid_price.hpp"
#include "indicators/candle/projection_bands.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> CHANNEL_OUTPUTS = {"upper", "middle", "lower"};
inline constexpr std::array<std::string_view, 9> MURREY_OUTPUTS = {"mm8_8", "mm7_8", "mm6_8", "mm5_8", "mm4_8",
                                                                   "mm3_8", "mm2_8", "mm1_8", "mm0_8"};

class Donchian {
 public:
  static constexpr const auto& output_names = CHANNEL_OUTPUTS;
  static std::expected<Donchian, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.warm_up(); }

 private:
  explicit Donchian(MidPriceWindow w) : window_(w) {}
  MidPriceWindow window_;
};

class HurstChannel {
 public:
  static constexpr const auto& output_names = CHANNEL_OUTPUTS;
  // The multiplier (positive and finite) first, then period 0, then a
  // period above MAX_PERIOD.
  static std::expected<HurstChannel, core::IndicatorError> create(std::uint64_t n, double multiplier);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.period(); }
  const HighLowWindow& window() const noexcept { return window_; }

 private:
  HurstChannel(std::uint64_t n, double multiplier) : window_(n), average_(n), multiplier_(multiplier) {}
  HighLowWindow window_;
  Sma average_;
  double multiplier_;
};

class MurreyMathLines {
 public:
  static constexpr const auto& output_names = MURREY_OUTPUTS;
  static std::expected<MurreyMathLines, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c, std::span<double, 9> out);
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit MurreyMathLines(std::uint64_t n) : window_(n) {}
  HighLowWindow window_;
};

class ProjectionBandsIndicator {
 public:
  static constexpr const auto& output_names = CHANNEL_OUTPUTS;
  // A period below 2, then above MAX_PERIOD, is refused.
  static std::expected<ProjectionBandsIndicator, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit ProjectionBandsIndicator(ProjectionBands c) : core_(std::move(c)) {}
  ProjectionBands core_;
};

}  // namespace velmor::indicators
