#pragma once
// "KaseDevStop": a stop-and-reverse set the mean plus m sample deviations of
// the two-bar range away from the side's extreme.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/rolling_moments.hpp"

namespace velmor::indicators {

class KaseDevStop {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"value", "direction"};

  // Period below 2, then above MAX_PERIOD, then a multiplier not above 0.
  static std::expected<KaseDevStop, core::IndicatorError> create(std::uint64_t n, double m);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);

  std::uint64_t warm_up() const noexcept { return ranges_.period() + 1; }

 private:
  KaseDevStop(std::uint64_t n, double m) : ranges_(n), m_(m) {}

  std::optional<core::Candle> prev_;
  TwoMoments ranges_;
  double m_;
  double direction_ = 0.0;
  double stop_ = 0.0;
  double extreme_ = 0.0;
};

}  // namespace velmor::indicators
