#pragma once
// The disparity index: how far the close lies from its n-bar simple
// average, in percent. Its state (a simple-average ring and n) is also the
// state of Qstick and TtmTrend, which step the ring with their own inputs.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class DisparityIndex {
 public:
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<DisparityIndex, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(double x) {
    const auto a = ring_.update(x);
    if (!a) return std::nullopt;
    if (*a == 0.0) return 0.0;
    return ((x - *a) * 100.0) / *a;
  }

  Sma& ring() noexcept { return ring_; }
  std::uint64_t period() const noexcept { return n_; }
  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  DisparityIndex(Sma ring, std::uint64_t n) : ring_(std::move(ring)), n_(n) {}

  Sma ring_;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
