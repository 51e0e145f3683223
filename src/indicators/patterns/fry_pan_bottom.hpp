#pragma once
// "FryPanBottom": +1 when the lowest of the last n closes sits in the
// middle half of the window and the newest close is above it and above the
// oldest close; the mirror image of "DumplingTop".
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/patterns/dumpling_top.hpp"

namespace velmor::indicators {

class FryPanBottom {
 public:
  // Period below 5, then above MAX_PERIOD, are refused.
  static std::expected<FryPanBottom, core::IndicatorError> create(std::uint64_t n);
  std::optional<double> update(const core::Candle& c) {
    if (!window_.push(c.close)) return std::nullopt;
    const bool bottom = c.close > window_.first() && window_.extreme_in_middle() && c.close > window_.extreme();
    return bottom ? 1.0 : 0.0;
  }
  std::uint64_t warm_up() const noexcept { return window_.period(); }

 private:
  explicit FryPanBottom(std::uint64_t n) : window_(n) {}
  RoundedTurnWindow<false> window_;
};

}  // namespace velmor::indicators
