#pragma once
// The volume-weighted average of the closes over the last `period` candles,
// kept as running sums that are recomputed exactly from the window every
// `period` updates. "Vwma" drives one core; "VolumeWeightedMacd" two.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class Vwma {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Vwma, core::IndicatorError> create(std::uint64_t period);

  // The caller has checked the candle. Once `period` pairs are held: the
  // volume-weighted close, or the plain mean close when the window holds no
  // volume.
  std::optional<double> update(double close, double volume) {
    if (window_.full() && window_.ring().oldest().volume > 0.0) --volumes_held_;
    if (volume > 0.0) ++volumes_held_;
    window_.push(Pair{close, volume});
    if (!window_.full()) return std::nullopt;
    // A window without volume takes the mean close even when the running
    // volume sum still holds a rounding residue of pairs that have left.
    if (volumes_held_ > 0 && window_.sum(1) > 0.0) return window_.sum(0) / window_.sum(1);
    return window_.sum(2) / divisor_;
  }

  // The type "Vwma" reads the checked candle's close and volume.
  std::optional<double> update(const core::Candle& c) { return update(c.close, c.volume); }

  std::uint64_t period() const noexcept { return period_; }
  std::uint64_t warm_up() const noexcept { return period_; }
  double sum_price_volume() const noexcept { return window_.sum(0); }
  double sum_volume() const noexcept { return window_.sum(1); }
  double sum_close() const noexcept { return window_.sum(2); }
  std::size_t allocated() const noexcept { return window_.allocated(); }

 private:
  struct Pair {
    double close;
    double volume;
  };

  static std::array<double, 3> terms(const Pair& p) { return {p.close * p.volume, p.volume, p.close}; }

  explicit Vwma(std::uint64_t period) : window_(period, period), period_(period), divisor_(static_cast<double>(period)) {}

  SumWindow<Pair, 3, &Vwma::terms> window_;  // re-summed every `period` updates
  std::uint64_t period_;
  double divisor_;
  std::uint64_t volumes_held_ = 0;  // pairs in the window with a positive volume
};

}  // namespace velmor::indicators
