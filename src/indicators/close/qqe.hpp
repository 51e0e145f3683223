#pragma once
// QQE: a smoothed RSI wrapped in a band of its own smoothed absolute
// changes; the side of the band in force is the trailing line.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

class Qqe {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"rsi_ma", "trailing_line"};

  static std::expected<Qqe, core::IndicatorError> create(std::uint64_t rsi_period, std::uint64_t smoothing,
                                                         double factor);

  std::optional<double> update(double c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return warm_up_; }

 private:
  struct Bands {
    double long_band;
    double short_band;
    double trend;
  };

  Qqe(Rsi rsi, std::uint64_t smoothing, double factor);

  Rsi rsi_;
  SeededEma rsi_ma_;
  SeededEma atr_rsi_;
  SeededEma atr_smooth_;
  double factor_;
  std::optional<double> prev_rsi_ma_;
  std::optional<Bands> bands_;
  std::uint64_t warm_up_;
};

}  // namespace velmor::indicators
