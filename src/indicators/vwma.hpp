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
#include "indicators/adapter.hpp"

namespace velmor::indicators {

class Vwma {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Vwma, core::IndicatorError> create(std::uint64_t period);

  // The caller has checked the candle. Once `period` pairs are held: the
  // volume-weighted close, or the plain mean close when the window holds no
  // volume.
  std::optional<double> update(double close, double volume);

  // The type "Vwma" reads the checked candle's close and volume.
  std::optional<double> update(const core::Candle& c) { return update(c.close, c.volume); }

  std::uint64_t period() const noexcept { return period_; }
  std::uint64_t warm_up() const noexcept { return period_; }
  double sum_price_volume() const noexcept { return sum_price_volume_; }
  double sum_volume() const noexcept { return sum_volume_; }
  double sum_close() const noexcept { return sum_close_; }
  std::size_t allocated() const noexcept { return window_.capacity(); }

 private:
  struct Pair {
    double close;
    double volume;
  };

  explicit Vwma(std::uint64_t period) : period_(period), divisor_(static_cast<double>(period)) {}
  void resum();

  std::vector<Pair> window_;  // grows to `period` pairs, then used as a ring
  std::size_t head_ = 0;      // the oldest pair once full
  std::uint64_t period_;
  double divisor_;
  double sum_price_volume_ = 0.0;
  double sum_volume_ = 0.0;
  double sum_close_ = 0.0;
  std::uint64_t updates_since_resum_ = 0;
  std::uint64_t volumes_held_ = 0;  // pairs in the window with a positive volume
};

}  // namespace velmor::indicators
