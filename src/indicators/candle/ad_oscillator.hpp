#pragma once
// "AdOscillator": the Williams accumulation/distribution line less its own
// 13-bar simple average.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/close/sma.hpp"
#include "indicators/candle/volume_accumulators.hpp"

namespace velmor::indicators {

class AdOscillator {
 public:
  static std::expected<AdOscillator, core::IndicatorError> create() { return AdOscillator(); }
  // The first candle primes the line; the 13th line value gives the first
  // average.
  std::optional<double> update(const core::Candle& c) {
    const auto ad = line_.update(c);
    if (!ad) return std::nullopt;
    const auto avg = average_.update(*ad);
    if (!avg) return std::nullopt;
    return *ad - *avg;
  }
  std::uint64_t warm_up() const noexcept { return kLength + 1; }

 private:
  static constexpr std::uint64_t kLength = 13;

  AdOscillator() : average_(kLength) {}
  WilliamsAdLine line_;
  Sma average_;
};

}  // namespace velmor::indicators
