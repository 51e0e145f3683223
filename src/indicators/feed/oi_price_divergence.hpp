#pragma once
// The relative change in open interest less the relative change in the
// mark price over the last n snapshots: positive when positions build up
// faster than the price moves.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class OIPriceDivergence {
 public:
  static std::expected<OIPriceDivergence, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
    return OIPriceDivergence(window);
  }
  std::optional<double> update(const DerivativesBar& bar) {
    held_.push({bar.tick.open_interest, bar.tick.mark_price});
    if (!held_.full()) return std::nullopt;
    const auto [oi_old, mark_old] = held_.oldest();
    const auto [oi_new, mark_new] = held_.newest();
    const double oi_change = oi_old == 0.0 ? 0.0 : (oi_new - oi_old) / oi_old;
    const double price_change = (mark_new - mark_old) / mark_old;
    return oi_change - price_change;
  }
  std::uint64_t warm_up() const noexcept { return held_.capacity(); }

 private:
  explicit OIPriceDivergence(std::uint64_t n) : held_(n + 1) {}
  // (open interest, mark price), the oldest n snapshots back.
  BasicRing<std::pair<double, double>> held_;
};

}  // namespace velmor::indicators
