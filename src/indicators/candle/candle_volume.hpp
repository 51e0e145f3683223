#pragma once
// Chart studies that give each candle a price extent and a width: its
// volume over the average volume of the period.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

// Extent is the candle's body (close - open) or its height (high - low).
template <bool Height>
class VolumeWidth {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {Height ? "height" : "body", "width"};

  static std::expected<VolumeWidth, core::IndicatorError> create(std::uint64_t period) {
    if (auto ok = check_period(period); !ok) return std::unexpected(ok.error());
    return VolumeWidth(period);
  }

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const auto average = average_.update(c.volume);
    if (!average) return std::nullopt;
    out[0] = Height ? c.high - c.low : c.close - c.open;
    out[1] = *average > 0.0 ? c.volume / *average : 0.0;
    return out[0];
  }
  std::uint64_t warm_up() const noexcept { return average_.period(); }

 private:
  explicit VolumeWidth(std::uint64_t period) : average_(period) {}
  Sma average_;
};

using CandleVolume = VolumeWidth<false>;
using Equivolume = VolumeWidth<true>;

}  // namespace velmor::indicators
