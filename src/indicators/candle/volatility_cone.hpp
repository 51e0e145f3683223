#pragma once
// "VolatilityCone": the sample deviation of the last `window` close-to-close
// log returns, placed within its own last `lookback` values (their minimum,
// median, maximum and the share at or below the current one).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/rolling_moments.hpp"
#include "indicators/framework/sorted_window.hpp"

namespace velmor::indicators {

class VolatilityCone {
 public:
  static constexpr std::array<std::string_view, 5> output_names = {"current", "min", "median", "max", "percentile"};

  // Either period 0; then either below 2; then either above MAX_PERIOD.
  static std::expected<VolatilityCone, core::IndicatorError> create(std::uint64_t window, std::uint64_t lookback);

  std::optional<double> update(const core::Candle& c, std::span<double, 5> out);

  std::uint64_t warm_up() const noexcept { return returns_.period() + history_.period(); }

 private:
  VolatilityCone(std::uint64_t window, std::uint64_t lookback) : returns_(window), history_(lookback) {}

  std::optional<double> prev_close_;
  TwoMoments returns_;
  SortedWindow history_;
  std::optional<std::array<double, 5>> last_;
};

}  // namespace velmor::indicators
