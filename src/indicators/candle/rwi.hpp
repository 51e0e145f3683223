#pragma once
// Random walk index: the largest move from each earlier candle to the
// newest one, over the mean true range scaled by the square root of the
// candles spanned. Quadratic in the period: every look-back re-sums.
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

class Rwi {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"high", "low"};

  static std::expected<Rwi, core::IndicatorError> create(std::uint64_t period);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit Rwi(std::uint64_t period) : window_(period), true_ranges_(period - 1) {}

  BasicRing<core::Candle> window_;
  RingWindow true_ranges_;
};

}  // namespace velmor::indicators
