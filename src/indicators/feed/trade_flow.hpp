#pragma once
// Trade-flow features of the bar's prints: signed volume, the cumulative
// volume delta, and windows of buy/sell imbalance and trade-sign
// autocorrelation. Windowed types take the prints one by one; windows count
// prints and the bar's value is the one after its last print.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

inline bool is_sell(const core::TradePrint& p) { return p.side == core::Side::Sell; }

// Steps a per-print state through the bar's prints; the bar's value is the
// one after the last print.
template <class Self>
std::optional<double> per_print(Self& self, const TradesBar& bar) {
  std::optional<double> v;
  for (const auto& p : bar.trades) v = self.push(p);
  return v;
}

// The size of the bar's last print, negative for a sell.
class SignedVolume {
 public:
  static std::expected<SignedVolume, core::IndicatorError> create() { return SignedVolume(); }
  std::optional<double> update(const TradesBar& bar) const {
    const auto& p = bar.trades.back();
    return is_sell(p) ? -p.size : p.size;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
};

// Buy size less sell size over the whole run.
class CumulativeVolumeDelta {
 public:
  static std::expected<CumulativeVolumeDelta, core::IndicatorError> create() { return CumulativeVolumeDelta(); }
  std::optional<double> update(const TradesBar& bar) {
    for (const auto& p : bar.trades) total_ = is_sell(p) ? total_ - p.size : total_ + p.size;
    return total_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double total_ = 0.0;
};

// (buys - sells) / (buys + sells) by size over the last n prints.
class TradeImbalance {
 public:
  static std::expected<TradeImbalance, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
    return TradeImbalance(window);
  }
  std::optional<double> update(const TradesBar& bar) { return per_print(*this, bar); }
  std::optional<double> push(const core::TradePrint& p);
  std::uint64_t warm_up() const noexcept { return held_.capacity(); }

 private:
  explicit TradeImbalance(std::uint64_t n) : held_(n) {}
  BasicRing<std::pair<double, double>> held_;
  double buy_sum_ = 0.0;
  double sell_sum_ = 0.0;
  RecountDue buy_due_;
  RecountDue sell_due_;
};

// The mean product of consecutive trade signs over the last n prints: +1
// for runs of one side, -1 for strict alternation. The products are +-1,
// so their sum is kept as an exact count.
class TradeSignAutocorrelation {
 public:
  static std::expected<TradeSignAutocorrelation, core::IndicatorError> create(std::uint64_t window);
  std::optional<double> update(const TradesBar& bar) { return per_print(*this, bar); }
  std::optional<double> push(const core::TradePrint& p);
  std::uint64_t warm_up() const noexcept { return signs_.capacity(); }

 private:
  explicit TradeSignAutocorrelation(std::uint64_t n) : signs_(n) {}
  RingWindow signs_;
  std::int64_t products_ = 0;  // sum of sign[i-1] * sign[i] over the held signs
};

// |buys - sells| / n over the last n prints, a proxy for informed trading.
class Pin {
 public:
  static std::expected<Pin, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
    return Pin(window);
  }
  std::optional<double> update(const TradesBar& bar) { return per_print(*this, bar); }
  std::optional<double> push(const core::TradePrint& p);
  std::uint64_t warm_up() const noexcept { return flags_.capacity(); }

 private:
  explicit Pin(std::uint64_t n) : flags_(n) {}
  RingWindow flags_;
  std::uint64_t buys_ = 0;
};

}  // namespace velmor::indicators
