#include "indicators/feed/derivatives_features.hpp"

#include <cmath>

namespace velmor::indicators {

std::expected<FundingImpliedApr, core::IndicatorError> FundingImpliedApr::create(double intervals_per_year) {
  if (!(std::isfinite(intervals_per_year) && intervals_per_year > 0.0))
    return std::unexpected(core::IndicatorError::invalid_parameter("intervals_per_year must be finite and positive"));
  return FundingImpliedApr(intervals_per_year);
}

std::expected<FundingRateMean, core::IndicatorError> FundingRateMean::create(std::uint64_t window) {
  if (auto ok = check_period(window); !ok) return std::unexpected(ok.error());
  return FundingRateMean(window);
}

double FundingRateMean::sum_held(bool skip_oldest) const {
  double s = -0.0;
  std::size_t i = skip_oldest ? 1 : 0;
  for (; i < held_.size(); ++i) s = s + held_.at(i);
  return s;
}

std::optional<double> FundingRateMean::update(const DerivativesBar& bar) {
  const double x = bar.tick.funding_rate;
  // The ring holds n + 1, so the rate that left last time drops out here.
  held_.push(x);
  sum_ = sum_ + x;
  if (++since_resum_ == n_) {
    sum_ = sum_held(false);
    since_resum_ = 0;
  }
  const bool evict = held_.size() > n_;
  if (evict) sum_ = sum_ - held_.oldest();
  // One overflowing rate must not poison the mean once it has left.
  if (!std::isfinite(sum_)) sum_ = sum_held(evict);
  if (held_.size() < n_) return std::nullopt;
  return sum_ / static_cast<double>(n_);
}

}  // namespace velmor::indicators
