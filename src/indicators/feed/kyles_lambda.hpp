#pragma once
// Price impact and trade spreads: the bar's prints against a reference mid,
// the midpoint of the best quotes when the bar has a book and the candle's
// close otherwise. Kyle's lambda regresses mid changes on signed size over a
// window of prints; the realised spread measures a trade against the mid a
// window of prints later; the effective spread the bar's last trade against
// the current mid.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// The bar's reference mid, or nothing when it is not a positive finite
// price (the close stands in without a book and is not checked otherwise).
std::optional<double> reference_mid(const TradesBookBar& bar);

// +1 for a buy, -1 for a sell.
double trade_direction(const core::TradePrint& p);

// The slope of mid changes on signed trade sizes over the last n prints.
// All prints of a bar share its mid, so only the first print of each bar
// carries a mid change; the first print ever only primes the mid.
class KylesLambda {
 public:
  static std::expected<KylesLambda, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_min_period(window, 2, "kyle's lambda needs window >= 2"); !ok)
      return std::unexpected(ok.error());
    return KylesLambda(window);
  }
  std::optional<double> update(const TradesBookBar& bar);
  std::uint64_t warm_up() const noexcept { return moments_.period() + 1; }

 private:
  explicit KylesLambda(std::uint64_t n) : moments_(n) {}
  std::optional<double> prev_mid_;
  // Held as (mid change, signed size): its beta is the slope of the first
  // on the second.
  PairMoments moments_;
};

// In basis points of the trade's own mid: (p0 - m) * 2 d0 / m0, for the
// trade n prints before the current one, against the current mid m.
class RealizedSpread {
 public:
  static std::expected<RealizedSpread, core::IndicatorError> create(std::uint64_t window) {
    if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
    return RealizedSpread(window);
  }
  std::optional<double> update(const TradesBookBar& bar);
  std::uint64_t warm_up() const noexcept { return trades_.capacity() + 1; }

 private:
  struct Trade {
    double direction;
    double price;
    double mid;
  };
  explicit RealizedSpread(std::uint64_t n) : trades_(n) {}
  BasicRing<Trade> trades_;
};

// (p - m) * 2 d / m of the bar's last print, in basis points.
class EffectiveSpread {
 public:
  static std::expected<EffectiveSpread, core::IndicatorError> create() { return EffectiveSpread(); }
  std::optional<double> update(const TradesBookBar& bar) const;
  std::uint64_t warm_up() const noexcept { return 1; }
};

}  // namespace velmor::indicators
