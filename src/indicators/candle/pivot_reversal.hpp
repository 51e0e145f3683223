#pragma once
// "PivotReversal": +1 on the bar whose close crosses above the latest
// confirmed pivot high, -1 below the latest pivot low, else 0. A pivot's
// high (low) is strictly above (below) those of the left candles before it
// and the right candles after it, so it is known right bars late.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/high_low_window.hpp"

namespace velmor::indicators {

class PivotReversal {
 public:
  // Either side 0, then either side above MAX_PERIOD (their window would
  // not fit).
  static std::expected<PivotReversal, core::IndicatorError> create(std::uint64_t left, std::uint64_t right);

  std::optional<double> update(const core::Candle& c);

  std::uint64_t warm_up() const noexcept { return left_ + right_ + 1; }

 private:
  struct Range {
    double high;
    double low;
  };

  PivotReversal(std::uint64_t left, std::uint64_t right)
      : pending_(right + 1), right_side_(right), left_side_(left), left_(left), right_(right) {}

  // The candidate (oldest) and the right candles after it.
  BasicRing<Range> pending_;
  // Extremes of the right candles and of the left candles before the
  // candidate: the window less its candidate, in constant time.
  HighLowWindow right_side_;
  HighLowWindow left_side_;
  std::uint64_t left_;
  std::uint64_t right_;
  std::uint64_t seen_ = 0;
  std::optional<double> pivot_high_;
  std::optional<double> pivot_low_;
  std::optional<double> prev_close_;
};

}  // namespace velmor::indicators
