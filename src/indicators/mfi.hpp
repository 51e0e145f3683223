#pragma once
// "ChaikinMoneyFlow" and "Mfi": volume-weighted money flow over the last n
// valid candles, as a share of the volume and as a 0 to 100 index.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/adapter.hpp"
#include "indicators/money_flow.hpp"
#include "indicators/ring_window.hpp"
#include "indicators/window_sum.hpp"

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
    const double mfv = money_flow_volume(c);
    if (auto old = window_.push({mfv, c.volume})) {
      flow_sum_ -= old->first;
      volume_sum_ -= old->second;
    }
    flow_sum_ += mfv;
    volume_sum_ += c.volume;
    recover_sum(flow_sum_, window_, First{});
    recover_sum(volume_sum_, window_, Second{});
    if (!window_.full()) return std::nullopt;
    if (volume_sum_ == 0.0) return 0.0;
    return flow_sum_ / volume_sum_;
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  explicit ChaikinMoneyFlow(std::uint64_t n) : window_(n) {}

  BasicRing<SumPair> window_;  // (money-flow volume, volume)
  double flow_sum_ = 0.0;
  double volume_sum_ = 0.0;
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
    if (auto old = window_.push({pos, neg})) {
      pos_sum_ -= old->first;
      neg_sum_ -= old->second;
    }
    pos_sum_ += pos;
    neg_sum_ += neg;
    if (++since_resum_ >= window_.capacity()) {
      pos_sum_ = window_sum(window_, First{});
      neg_sum_ = window_sum(window_, Second{});
      since_resum_ = 0;
    }
    prev_tp_ = tp;
    if (!window_.full()) return std::nullopt;
    if (neg_sum_ == 0.0) return pos_sum_ == 0.0 ? 50.0 : 100.0;
    return 100.0 - 100.0 / (1.0 + pos_sum_ / neg_sum_);
  }

  // The first valid candle only primes.
  std::uint64_t warm_up() const noexcept { return core::sat_add(window_.capacity(), 1); }

 private:
  explicit Mfi(std::uint64_t n) : window_(n) {}

  std::optional<double> prev_tp_;
  BasicRing<SumPair> window_;  // (positive flow, negative flow)
  double pos_sum_ = 0.0;
  double neg_sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
};

}  // namespace velmor::indicators
