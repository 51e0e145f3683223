#pragma once
// "ChaikinMoneyFlow" and "Mfi": volume-weighted money flow over the last n
// valid candles, as a share of the volume and as a 0 to 100 index.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/money_flow.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// Money-flow volume over volume, summed over the window; the sums are only
// added to and subtracted from.
class ChaikinMoneyFlow {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<ChaikinMoneyFlow, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return ChaikinMoneyFlow(n);
  }

  std::optional<double> update(const core::Candle& c) {
    window_.push_recovering({money_flow_volume(c), c.volume});
    if (!window_.full()) return std::nullopt;
    const double volume_sum = window_.sum(1);
    if (volume_sum == 0.0) return 0.0;
    return window_.sum(0) / volume_sum;
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit ChaikinMoneyFlow(std::uint64_t n) : window_(n) {}

  PairSumWindow window_;  // (money-flow volume, volume)
};

// Money flow on rising typical prices against that on falling ones; both
// sums are taken again from the window every n appends.
class Mfi {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Mfi, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return Mfi(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double tp = ((c.high + c.low) + c.close) / 3.0;
    if (!prev_tp_) {
      prev_tp_ = tp;
      return std::nullopt;
    }
    const double raw = tp * c.volume;
    const double pos = tp > *prev_tp_ ? raw : 0.0;
    const double neg = tp < *prev_tp_ ? raw : 0.0;
    window_.push({pos, neg});
    prev_tp_ = tp;
    if (!window_.full()) return std::nullopt;
    const double pos_sum = window_.sum(0), neg_sum = window_.sum(1);
    if (neg_sum == 0.0) return pos_sum == 0.0 ? 50.0 : 100.0;
    return 100.0 - 100.0 / (1.0 + pos_sum / neg_sum);
  }

  // The first valid candle only primes.
  std::uint64_t warm_up() const noexcept { return core::sat_add(window_.capacity(), 1); }

 private:
  explicit Mfi(std::uint64_t n) : window_(n, n) {}

  std::optional<double> prev_tp_;
  PairSumWindow window_;  // (positive flow, negative flow), re-summed every n
};

}  // namespace velmor::indicators
