#pragma once
// "EaseOfMovement": the mean over n bars of the midpoint's move times the
// range per unit of volume (scaled by 1e8); the sum is taken again from the
// window every n appends.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class EaseOfMovement {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<EaseOfMovement, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return EaseOfMovement(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double mid = core::overflow_safe_midpoint(c.high, c.low);
    if (!prev_mid_) {
      prev_mid_ = mid;
      return std::nullopt;
    }
    const double ease = c.volume == 0.0 ? 0.0 : (((mid - *prev_mid_) * (c.high - c.low)) * kScale) / c.volume;
    prev_mid_ = mid;
    window_.push(ease);
    if (!window_.full()) return std::nullopt;
    return window_.sum() / n_;
  }

  // The first valid candle only primes.
  std::uint64_t warm_up() const noexcept { return core::sat_add(window_.capacity(), 1); }

 private:
  static constexpr double kScale = 100000000.0;
  explicit EaseOfMovement(std::uint64_t n) : window_(n, n), n_(static_cast<double>(n)) {}

  std::optional<double> prev_mid_;
  ValueSumWindow<> window_;  // re-summed every n appends
  double n_;
};

}  // namespace velmor::indicators
