#pragma once
// "IntradayMomentumIndex": the share of up-body movement in all body
// movement over the last n candles, 0 to 100. Its window of (first,
// second) pairs and their sums are also the state of the trade-flow
// imbalance, which pushes its own pairs.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/close/wilder.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

class IntradayMomentumIndex {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<IntradayMomentumIndex, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return IntradayMomentumIndex(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double d = c.close - c.open;
    return push(d > 0.0 ? d : 0.0, d < 0.0 ? -d : 0.0);
  }

  // Enters one pair; once n are held, the first sum's share of both, or 50
  // when both are 0. The sums are only added to and subtracted from, and
  // are taken again from the window while one is not finite.
  std::optional<double> push(double first, double second) {
    window_.push_recovering({first, second});
    if (!window_.full()) return std::nullopt;
    return ratio_index(window_.sum(0), window_.sum(1));
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit IntradayMomentumIndex(std::uint64_t n) : window_(n) {}

  PairSumWindow window_;
};

}  // namespace velmor::indicators
