#pragma once
// Channels on order statistics of the last `period` closes: "MedianChannel"
// (median +- a multiple of the median absolute deviation), "QuartileBands"
// (upper quartile, median, lower quartile) and "BomarBands" (mean +- the
// relative distance that covers a fraction of the window).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/indicator.hpp"
#include "indicators/framework/sorted_window.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> SORTED_CHANNEL_OUTPUTS = {"upper", "middle", "lower"};

class MedianChannel {
 public:
  static constexpr const auto& output_names = SORTED_CHANNEL_OUTPUTS;
  // Period 0, above MAX_PERIOD, then the multiplier.
  static std::expected<MedianChannel, core::IndicatorError> create(std::uint64_t n, double multiplier);
  std::optional<double> update(double x, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  MedianChannel(SortedWindow w, double multiplier) : window_(std::move(w)), multiplier_(multiplier) {}
  SortedWindow window_;
  std::vector<double> deviations_;  // grows with the window, then reused
  double multiplier_;
};

// Built by the rolling interquartile range's constructor.
class QuartileBands {
 public:
  static constexpr const auto& output_names = SORTED_CHANNEL_OUTPUTS;
  static std::expected<QuartileBands, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(double x, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit QuartileBands(SortedWindow w) : window_(std::move(w)) {}
  SortedWindow window_;
};

class BomarBands {
 public:
  static constexpr const auto& output_names = SORTED_CHANNEL_OUTPUTS;
  // Below this window the deviations are sorted afresh instead of merged
  // from a kept sorted copy.
  static constexpr std::uint64_t SORTED_COPY_FROM = 32;
  // Period 0, above MAX_PERIOD, then coverage outside (0, 1].
  static std::expected<BomarBands, core::IndicatorError> create(std::uint64_t n, double coverage);
  std::optional<double> update(double x, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return window_.period(); }
  const SortedWindow& window() const noexcept { return window_; }

 private:
  BomarBands(SortedWindow w, double coverage) : window_(std::move(w)), coverage_(coverage) {}
  SortedWindow window_;
  std::vector<double> deviations_;
  double coverage_;
};

}  // namespace velmor::indicators
