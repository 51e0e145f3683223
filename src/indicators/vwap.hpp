#pragma once
// "Vwap" and "AnchoredVwap": the volume-weighted typical price over every
// valid candle since the first. Nothing moves the anchor, so the anchored
// form is the same state.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/cci.hpp"

namespace velmor::indicators {

class Vwap {
 public:
  static std::expected<Vwap, core::IndicatorError> create() { return Vwap(); }
  // Nothing while no volume has been seen; the sums keep going through
  // bars without volume.
  std::optional<double> update(const core::Candle& c) {
    pv_sum_ = typical_price(c) * c.volume + pv_sum_;
    volume_sum_ = c.volume + volume_sum_;
    if (volume_sum_ == 0.0) return std::nullopt;
    return pv_sum_ / volume_sum_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double pv_sum_ = 0.0;
  double volume_sum_ = 0.0;
};

// Anchored at the first valid candle it receives.
using AnchoredVwap = Vwap;

}  // namespace velmor::indicators
