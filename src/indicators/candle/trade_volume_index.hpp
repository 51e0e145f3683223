#pragma once
// "TradeVolumeIndex": a running total of volume signed by the direction of
// the last close-to-close move larger than min_tick.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"

namespace velmor::indicators {

class TradeVolumeIndex {
 public:
  // A negative min_tick is refused; -0.0 builds. The reader has already
  // refused a non-finite one.
  static std::expected<TradeVolumeIndex, core::IndicatorError> create(double min_tick) {
    if (!(min_tick >= 0.0 && std::isfinite(min_tick)))
      return std::unexpected(
          core::IndicatorError::invalid_parameter("trade volume index min_tick must be finite and non-negative"));
    return TradeVolumeIndex(min_tick);
  }

  // The first candle only records its close. Moves within min_tick keep
  // the direction (0 until the first larger move).
  std::optional<double> update(const core::Candle& c) {
    const auto prev = prev_close_;
    prev_close_ = c.close;
    if (!prev) return std::nullopt;
    const double change = c.close - *prev;
    if (change > min_tick_) direction_ = 1.0;
    else if (change < -min_tick_) direction_ = -1.0;
    total_ = c.volume * direction_ + total_;
    return total_;
  }

  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  explicit TradeVolumeIndex(double min_tick) : min_tick_(min_tick) {}

  std::optional<double> prev_close_;
  double direction_ = 0.0;
  double total_ = 0.0;
  double min_tick_;
};

}  // namespace velmor::indicators
