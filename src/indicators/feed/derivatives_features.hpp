#pragma once
// Features of a perpetual or futures market read from the bar's derivatives
// snapshot: funding, basis and premium ratios, positioning ratios,
// open-interest changes and liquidations. The windowed ones live in
// funding_rate_zscore.hpp, open_interest_momentum.hpp and
// oi_price_divergence.hpp.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

// A feature of the current snapshot alone: Rule::value(tick).
template <class Rule>
class SnapshotFeature {
 public:
  static std::expected<SnapshotFeature, core::IndicatorError> create() { return SnapshotFeature(); }
  std::optional<double> update(const DerivativesBar& bar) const { return Rule::value(bar.tick); }
  std::uint64_t warm_up() const noexcept { return 1; }
};

// a / b, or 0 when b is exactly 0.
inline double ratio_or_zero(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

namespace derivatives_rules {

struct FundingRate {
  static double value(const core::DerivativesTick& t) { return t.funding_rate; }
};
// The premium of the mark over the index; both names give the same figure.
struct MarkPremium {
  static double value(const core::DerivativesTick& t) { return (t.mark_price - t.index_price) / t.index_price; }
};
struct TermStructureBasis {
  static double value(const core::DerivativesTick& t) { return (t.futures_price - t.index_price) / t.index_price; }
};
struct CalendarSpread {
  static double value(const core::DerivativesTick& t) { return (t.futures_price - t.mark_price) / t.mark_price; }
};
struct TakerBuySellRatio {
  static double value(const core::DerivativesTick& t) { return ratio_or_zero(t.taker_buy_volume, t.taker_sell_volume); }
};
struct LongShortRatio {
  static double value(const core::DerivativesTick& t) { return ratio_or_zero(t.long_size, t.short_size); }
};
struct OiToVolumeRatio {
  static double value(const core::DerivativesTick& t) {
    const double volume = t.taker_sell_volume + t.taker_buy_volume;
    return volume > 0.0 ? t.open_interest / volume : 0.0;
  }
};

}  // namespace derivatives_rules

using FundingRate = SnapshotFeature<derivatives_rules::FundingRate>;
using FundingBasis = SnapshotFeature<derivatives_rules::MarkPremium>;
using PerpetualPremiumIndex = SnapshotFeature<derivatives_rules::MarkPremium>;
using TermStructureBasis = SnapshotFeature<derivatives_rules::TermStructureBasis>;
using CalendarSpread = SnapshotFeature<derivatives_rules::CalendarSpread>;
using TakerBuySellRatio = SnapshotFeature<derivatives_rules::TakerBuySellRatio>;
using LongShortRatio = SnapshotFeature<derivatives_rules::LongShortRatio>;
using OiToVolumeRatio = SnapshotFeature<derivatives_rules::OiToVolumeRatio>;

// The funding rate scaled to a year.
class FundingImpliedApr {
 public:
  static std::expected<FundingImpliedApr, core::IndicatorError> create(double intervals_per_year);
  std::optional<double> update(const DerivativesBar& bar) const {
    return bar.tick.funding_rate * intervals_per_year_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  explicit FundingImpliedApr(double k) : intervals_per_year_(k) {}
  double intervals_per_year_;
};

// Long and short liquidations with their net, total and imbalance.
class LiquidationFeatures {
 public:
  static constexpr std::array<std::string_view, 5> output_names{"long", "short", "net", "total", "imbalance"};
  static std::expected<LiquidationFeatures, core::IndicatorError> create() { return LiquidationFeatures(); }
  std::optional<double> update(const DerivativesBar& bar, std::span<double, 5> out) const {
    const double lng = bar.tick.long_liquidation;
    const double sht = bar.tick.short_liquidation;
    const double net = lng - sht;
    const double total = lng + sht;
    out[0] = lng;
    out[1] = sht;
    out[2] = net;
    out[3] = total;
    out[4] = ratio_or_zero(net, total);
    return lng;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
};

// The bar's close over the reference close; 0 for a reference not above 0.
class EstimatedLeverageRatio {
 public:
  static std::expected<EstimatedLeverageRatio, core::IndicatorError> create() { return EstimatedLeverageRatio(); }
  std::optional<double> update(const PairBar& bar) const {
    return bar.reference > 0.0 ? bar.candle.close / bar.reference : 0.0;
  }
  std::uint64_t warm_up() const noexcept { return 1; }
};

// The mark price weighted by open interest over the whole run.
class OIWeighted {
 public:
  static std::expected<OIWeighted, core::IndicatorError> create() { return OIWeighted(); }
  std::optional<double> update(const DerivativesBar& bar) {
    const auto& t = bar.tick;
    weighted_sum_ = weighted_sum_ + t.open_interest * t.mark_price;
    weight_sum_ = weight_sum_ + t.open_interest;
    return weight_sum_ == 0.0 ? t.mark_price : weighted_sum_ / weight_sum_;
  }
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  double weighted_sum_ = 0.0;
  double weight_sum_ = 0.0;
};

// The change in open interest since the previous snapshot.
class OpenInterestDelta {
 public:
  static std::expected<OpenInterestDelta, core::IndicatorError> create() { return OpenInterestDelta(); }
  std::optional<double> update(const DerivativesBar& bar) {
    const double oi = bar.tick.open_interest;
    std::optional<double> out;
    if (previous_) out = oi - *previous_;
    previous_ = oi;
    return out;
  }
  std::uint64_t warm_up() const noexcept { return 2; }

 private:
  std::optional<double> previous_;
};

// The mean funding rate of the last n snapshots. The running sum is rebuilt
// every n snapshots from everything held, the rate about to leave included,
// before that rate is taken off.
class FundingRateMean {
 public:
  static std::expected<FundingRateMean, core::IndicatorError> create(std::uint64_t window);
  std::optional<double> update(const DerivativesBar& bar);
  std::uint64_t warm_up() const noexcept { return n_; }

 private:
  explicit FundingRateMean(std::uint64_t n) : held_(n + 1), n_(n) {}
  double sum_held(bool skip_oldest) const;

  RingWindow held_;  // the last n rates, plus the one leaving on this update
  double sum_ = 0.0;
  std::uint64_t since_resum_ = 0;
  std::uint64_t n_;
};

}  // namespace velmor::indicators
