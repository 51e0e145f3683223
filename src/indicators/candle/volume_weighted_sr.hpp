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
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> SUPPORT_RESISTANCE_OUTPUTS = {"support", "resistance"};

class VolumeWeightedSr {
 public:
  static constexpr const auto& output_names = SUPPORT_RESISTANCE_OUTPUTS;
  // Period 0, then above MAX_PERIOD.
  static std::expected<VolumeWeightedSr, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  struct Bar {
    double high;
    double low;
    double volume;
  };
  struct Sums {
    double high_volume = 0.0;
    double low_volume = 0.0;
    double volume = 0.0;
    double high = 0.0;
    double low = 0.0;
  };
  explicit VolumeWeightedSr(std::uint64_t n) : window_(n) {}
  void resum();

  BasicRing<Bar> window_;
  Sums sums_;
  std::uint64_t since_resum_ = 0;
};

}  // namespace velmor::indicators
