#pragma once
// "VolumeWeightedSr": over the last `period` candles, support at the
// volume-weighted average low and resistance at the volume-weighted
// average high (the plain averages when the window has no volume).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> SUPPORT_RESISTANCE_OUTPUTS = {"support", "resistance"};

// One candle's part of the weighted sums.
struct SrBar {
  double high;
  double low;
  double volume;
};
// high x volume, low x volume, volume, high, low.
inline constexpr auto kSrTerms = [](const SrBar& b) {
  return std::array<double, 5>{b.high * b.volume, b.low * b.volume, b.volume, b.high, b.low};
};

class VolumeWeightedSr {
 public:
  static constexpr const auto& output_names = SUPPORT_RESISTANCE_OUTPUTS;
  // Period 0, then above MAX_PERIOD.
  static std::expected<VolumeWeightedSr, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  // Taken again from the window every n updates, from -0.0: that also
  // rebuilds a sum an overflowing term left infinite or NaN, at most n bars
  // after it has left, while the other sums keep their running bits.
  explicit VolumeWeightedSr(std::uint64_t n) : window_(n, n) {}

  SumWindow<SrBar, 5, kSrTerms> window_;
};

}  // namespace velmor::indicators
