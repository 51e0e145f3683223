#pragma once
// "VolumeWeightedMacd": the MACD lines ("macd", "signal", "histogram") of
// two volume-weighted averages of the candles; answers with the macd line.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/macd_line.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/candle/vwma.hpp"

namespace velmor::indicators {

// The macd line from two volume-weighted averages of the candles.
class VolumeWeightedMacd {
 public:
  static constexpr const auto& output_names = MACD_OUTPUTS;
  static std::expected<VolumeWeightedMacd, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow,
                                                                        std::uint64_t signal);

  // c has passed the candle check.
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out) {
    return step_macd(fast_, slow_, signal_, out, c.close, c.volume);
  }

  // slow + signal - 1.
  std::uint64_t warm_up() const noexcept;

 private:
  VolumeWeightedMacd(Vwma fast, Vwma slow, SeededEma signal)
      : fast_(std::move(fast)), slow_(std::move(slow)), signal_(signal) {}

  Vwma fast_;
  Vwma slow_;
  SeededEma signal_;
};

}  // namespace velmor::indicators
