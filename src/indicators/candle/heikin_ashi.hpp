#pragma once
// Heikin-Ashi candles: an open chained from the previous Heikin-Ashi candle,
// the mean of the four prices as close, and high and low widened to hold
// both. `SmoothedHeikinAshi` runs the same recurrence on averaged prices.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/seeded_ema.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 4> HEIKIN_ASHI_OUTPUTS = {"open", "high", "low", "close"};

// The recurrence on one (open, high, low, close); writes and keeps the new
// candle in the output order.
class HeikinAshiChain {
 public:
  double step(double open, double high, double low, double close, std::span<double, 4> out);

 private:
  std::optional<std::array<double, 4>> previous_;
};

class HeikinAshi {
 public:
  static constexpr const auto& output_names = HEIKIN_ASHI_OUTPUTS;
  static std::expected<HeikinAshi, core::IndicatorError> create() { return HeikinAshi{}; }

  std::optional<double> update(const core::Candle& c, std::span<double, 4> out) {
    return chain_.step(c.open, c.high, c.low, c.close, out);
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  HeikinAshiChain chain_;
};

class SmoothedHeikinAshi {
 public:
  static constexpr const auto& output_names = HEIKIN_ASHI_OUTPUTS;
  static std::expected<SmoothedHeikinAshi, core::IndicatorError> create(std::uint64_t period);

  std::optional<double> update(const core::Candle& c, std::span<double, 4> out);
  std::uint64_t warm_up() const noexcept { return open_.period; }

 private:
  explicit SmoothedHeikinAshi(std::uint64_t period) : open_(period), high_(period), low_(period), close_(period) {}

  SeededEma open_;
  SeededEma high_;
  SeededEma low_;
  SeededEma close_;
  HeikinAshiChain chain_;
};

}  // namespace velmor::indicators
