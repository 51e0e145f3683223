#pragma once
// Exponential averages of the bar range: "MassIndex" (the sum of the last b
// ratios of a single to a double average) and "ChaikinVolatility" (the
// average's rate of change over b bars, as a percentage).
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class MassIndex {
 public:
  // a or b zero, then a above MAX_PERIOD, then b above MAX_PERIOD.
  static std::expected<MassIndex, core::IndicatorError> create(std::uint64_t a, std::uint64_t b);
  std::optional<double> update(const core::Candle& c);
  // 2a + b - 2.
  std::uint64_t warm_up() const noexcept;

 private:
  MassIndex(std::uint64_t a, std::uint64_t b) : single_(a), double_(a), ratios_(b), b_(b) {}

  SeededEma single_;
  SeededEma double_;
  ValueSumWindow<> ratios_;
  std::uint64_t b_;
};

class ChaikinVolatility {
 public:
  // a zero, a above MAX_PERIOD, b zero, b above MAX_PERIOD.
  static std::expected<ChaikinVolatility, core::IndicatorError> create(std::uint64_t a, std::uint64_t b);
  std::optional<double> update(const core::Candle& c);
  // a + b.
  std::uint64_t warm_up() const noexcept;

 private:
  ChaikinVolatility(std::uint64_t a, std::uint64_t b) : ema_(a), history_(b + 1) {}

  SeededEma ema_;
  RingWindow history_;  // the last b + 1 averages
};

}  // namespace velmor::indicators
