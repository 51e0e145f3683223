#pragma once
// "ElderSafeZone": a stop-and-reverse whose distance is a multiple of the
// average penetration of the previous bar's low (long side) or high (short
// side), counting only the bars that did penetrate.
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

// How far one bar went below the previous low and above the previous high
// (0 when it did not).
struct SafeZonePenetration {
  double down;
  double up;
};
// The penetrations and whether each is positive: only bars that did
// penetrate are averaged. Counts stay exact as doubles.
inline constexpr auto kSafeZoneTerms = [](const SafeZonePenetration& p) {
  return std::array<double, 4>{p.down, p.up, p.down > 0.0 ? 1.0 : 0.0, p.up > 0.0 ? 1.0 : 0.0};
};

class ElderSafeZone {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"value", "direction"};

  // Period 0, then above MAX_PERIOD, then a multiplier not above 0.
  static std::expected<ElderSafeZone, core::IndicatorError> create(std::uint64_t n, double m);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);

  std::uint64_t warm_up() const noexcept { return n_ + 1; }

 private:

  ElderSafeZone(std::uint64_t n, double m) : window_(n), n_(n), m_(m) {}

  bool primed_ = false;
  double prev_high_ = 0.0;
  double prev_low_ = 0.0;
  SumWindow<SafeZonePenetration, 4, kSafeZoneTerms> window_;
  std::uint64_t n_;
  double m_;
  double direction_ = 0.0;
  double stop_ = 0.0;
};

}  // namespace velmor::indicators
