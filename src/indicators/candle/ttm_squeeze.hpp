#pragma once
// TTM squeeze: whether the Bollinger band of the close lies inside a Keltner
// channel, and the end point of a least-squares line through the closes
// taken relative to a blend of the channel middle and the range midpoint.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/atr_state.hpp"
#include "indicators/close/bollinger.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class TtmSqueeze {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"squeeze", "momentum"};

  static std::expected<TtmSqueeze, core::IndicatorError> create(std::uint64_t period, double bb_multiplier,
                                                                double kc_multiplier);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return candles_.capacity(); }

 private:
  struct Prices {
    double high;
    double low;
    double close;
  };

  TtmSqueeze(std::uint64_t period, double bb_multiplier, double kc_multiplier);

  AtrState atr_;
  BasicRing<Prices> candles_;
  BollingerBands bands_;
  Sma kc_middle_;
  double kc_multiplier_;
  double sum_x_;
  double regression_denominator_;
};

}  // namespace velmor::indicators
