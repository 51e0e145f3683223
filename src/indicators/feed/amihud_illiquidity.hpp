#pragma once
// Liquidity measures from consecutive trade prices: Amihud's illiquidity
// (absolute log return per unit of traded value) and Roll's spread
// estimator (from the serial covariance of price changes). Windows count
// prints; the bar's value is the one after its last print.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// The mean of |ln(p / p_prev)| / (p * size) over the last n prints. Prints
// of size 0 are skipped: they neither price nor count.
class AmihudIlliquidity {
 public:
  static std::expected<AmihudIlliquidity, core::IndicatorError> create(std::uint64_t window);
  std::optional<double> update(const TradesBar& bar);
  std::uint64_t warm_up() const noexcept { return terms_.capacity() + 1; }

 private:
  explicit AmihudIlliquidity(std::uint64_t n) : terms_(n, n) {}
  void push(const core::TradePrint& p);
  std::optional<double> prev_;
  // Re-summed every n terms.
  ValueSumWindow<> terms_;
};

// 2 sqrt(-cov) of consecutive price changes over the last n changes, 0 when
// the covariance is not negative.
class RollMeasure {
 public:
  static std::expected<RollMeasure, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_min_period(window, 3, "Roll measure needs period >= 3"); !ok)
      return std::unexpected(ok.error());
    return RollMeasure(window);
  }
  std::optional<double> update(const TradesBar& bar);
  std::uint64_t warm_up() const noexcept { return changes_.capacity() + 1; }

 private:
  explicit RollMeasure(std::uint64_t n) : changes_(n) {}
  std::optional<double> prev_;
  RingWindow changes_;
};

}  // namespace velmor::indicators
