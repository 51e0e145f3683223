#include "indicators/feed/vpin.hpp"

#include <algorithm>
#include <cmath>

#include "indicators/feed/trade_flow.hpp"

namespace velmor::indicators {

std::expected<Vpin, core::IndicatorError> Vpin::create(double bucket_volume, std::uint64_t buckets) {
  if (auto ok = check_period(buckets); !ok) return std::unexpected(ok.error());
  if (!(std::isfinite(bucket_volume) && bucket_volume > 0.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("VPIN bucket_volume must be finite and positive"));
  return Vpin(bucket_volume, buckets);
}

void Vpin::complete_bucket() {
  const double imbalance = std::fabs(buy_ - sell_);
  imbalances_.push(imbalance);
  buy_ = 0.0;
  sell_ = 0.0;
  filled_ = 0.0;
}

void Vpin::pour(const core::TradePrint& p) {
  double size = p.size;
  const double rem = v_ - filled_;
  // A print that would complete more than n further buckets, each all on its
  // side, is cut to the current bucket, n whole buckets and its remainder:
  // the buckets cut away would leave the window anyway. This bounds the work
  // per print however large it is.
  if (size > rem && (size - rem) / v_ > nf_) size = std::fmod(size - rem, v_) + (rem + v_ * nf_);
  double& side = is_sell(p) ? sell_ : buy_;
  while (size > 0.0) {
    const double take = std::min(size, v_ - filled_);
    side = side + take;
    filled_ = filled_ + take;
    if (filled_ >= v_) complete_bucket();
    size = size - take;
  }
}

// The value only changes at completed buckets, so the one after the bar's
// last print is the window's as it stands.
std::optional<double> Vpin::update(const TradesBar& bar) {
  for (const auto& p : bar.trades) pour(p);
  if (!imbalances_.full()) return std::nullopt;
  return imbalances_.sum() / (nf_ * v_);
}

}  // namespace velmor::indicators
