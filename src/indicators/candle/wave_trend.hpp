#pragma once
// Candle oscillators built on seeded exponential averages: WaveTrend (a
// smoothed channel index of the typical price with a simple-average second
// line) and the Elder ray (high and low against an average of the close).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class WaveTrend {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"wt1", "wt2"};

  static std::expected<WaveTrend, core::IndicatorError> create(std::uint64_t channel, std::uint64_t average,
                                                               std::uint64_t signal);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  WaveTrend(std::uint64_t channel, std::uint64_t average, std::uint64_t signal)
      : esa_(channel), dev_(channel), tci_(average), wt2_(signal), warm_up_(2 * channel + average + signal - 3) {}

  SeededEma esa_;
  SeededEma dev_;
  SeededEma tci_;
  Sma wt2_;
  std::uint64_t warm_up_;
};

class ElderRay {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"bull_power", "bear_power"};

  static std::expected<ElderRay, core::IndicatorError> create(std::uint64_t period);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const auto ema = ema_.update(c.close);
    if (!ema) return std::nullopt;
    out[0] = c.high - *ema;
    out[1] = c.low - *ema;
    return out[0];
  }
  std::uint64_t warm_up() const noexcept { return ema_.period; }

 private:
  explicit ElderRay(std::uint64_t period) : ema_(period) {}

  SeededEma ema_;
};

}  // namespace velmor::indicators
