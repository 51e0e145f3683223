#pragma once
// How far the funding rate sits from its mean over the last n snapshots, in
// population deviations, on the rolling moments.
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/moment_statistics.hpp"
#include "indicators/framework/rolling_moments.hpp"

namespace velmor::indicators {

class FundingRateZScore {
 public:
  static std::expected<FundingRateZScore, core::IndicatorError> create(std::uint64_t window) {
    auto m = TwoMoments::create(window);
    if (!m) return std::unexpected(m.error());
    return FundingRateZScore(std::move(*m));
  }
  std::optional<double> update(const DerivativesBar& bar) {
    const double x = bar.tick.funding_rate;
    if (!moments_.push(x)) return std::nullopt;
    return moment_z_score(moments_, x);
  }
  std::uint64_t warm_up() const noexcept { return moments_.period(); }

 private:
  explicit FundingRateZScore(TwoMoments m) : moments_(std::move(m)) {}
  TwoMoments moments_;
};

}  // namespace velmor::indicators
