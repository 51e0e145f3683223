#pragma once
// "Kvo": volume force signed by the trend of high + low + close and weighted
// by the bar's range against a cumulative range that restarts when the trend
// turns; fast minus slow exponential average of that force.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/seeded_ema.hpp"

namespace velmor::indicators {

class Kvo {
 public:
  // A period 0, then fast >= slow, then slow above MAX_PERIOD.
  static std::expected<Kvo, core::IndicatorError> create(std::uint64_t fast, std::uint64_t slow);
  std::optional<double> update(const core::Candle& c);
  // The first candle only records its range and sum: slow + 1.
  std::uint64_t warm_up() const noexcept;

 private:
  Kvo(std::uint64_t fast, std::uint64_t slow) : fast_(fast), slow_(slow) {}

  SeededEma fast_;
  SeededEma slow_;
  std::optional<double> prev_range_;
  double prev_sum_ = 0.0;
  double cumulative_ = 0.0;
  std::int8_t trend_ = 0;  // +1, -1, or 0 before any trend
};

}  // namespace velmor::indicators
