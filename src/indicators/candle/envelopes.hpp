#pragma once
// Three-line envelopes of candles around a centre line: "Keltner"
// (exponential average of the close +- k ATR), "AtrBands" (the close +- k
// ATR), "StarcBands" (simple average of the close +- k ATR) and
// "AccelerationBands" (simple averages of range-stretched highs and lows
// around the average close). Each publishes "upper", "middle", "lower" and
// answers with the upper line.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/atr_state.hpp"
#include "indicators/framework/envelope_lines.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class Keltner {
 public:
  static constexpr const auto& output_names = ENVELOPE_OUTPUTS;
  // Multiplier, then the average's period, then the ATR's.
  static std::expected<Keltner, core::IndicatorError> create(std::uint64_t ema_period, std::uint64_t atr_period,
                                                             double k);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept;

 private:
  Keltner(std::uint64_t p0, std::uint64_t p1, double k) : atr_(p1), ema_(p0), k_(k) {}
  AtrState atr_;
  SeededEma ema_;
  double k_;
};

class AtrBands {
 public:
  static constexpr const auto& output_names = ENVELOPE_OUTPUTS;
  static std::expected<AtrBands, core::IndicatorError> create(std::uint64_t atr_period, double k);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return atr_.n; }

 private:
  AtrBands(std::uint64_t p0, double k) : atr_(p0), k_(k) {}
  AtrState atr_;
  double k_;
};

class StarcBands {
 public:
  static constexpr const auto& output_names = ENVELOPE_OUTPUTS;
  static std::expected<StarcBands, core::IndicatorError> create(std::uint64_t sma_period, std::uint64_t atr_period,
                                                                double k);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept;

 private:
  StarcBands(std::uint64_t p0, std::uint64_t p1, double k) : atr_(p1), sma_(p0), k_(k) {}
  AtrState atr_;
  Sma sma_;
  double k_;
};

class AccelerationBands {
 public:
  static constexpr const auto& output_names = ENVELOPE_OUTPUTS;
  static std::expected<AccelerationBands, core::IndicatorError> create(std::uint64_t period, double factor);
  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return middle_.period(); }

 private:
  AccelerationBands(std::uint64_t p0, double factor) : upper_(p0), middle_(p0), lower_(p0), factor_(factor) {}
  Sma upper_;
  Sma middle_;
  Sma lower_;
  double factor_;
};

}  // namespace velmor::indicators
