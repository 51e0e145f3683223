#pragma once
// "KalmanHedgeRatio": a two-state Kalman filter tracking x = hedge_ratio * y
// + intercept between the close x and the reference close y, the state
// following a random walk. Outputs the hedge ratio, the intercept and the
// one-step prediction error made before the bar's update.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"

namespace velmor::indicators {

class KalmanHedgeRatio {
 public:
  static constexpr std::array<std::string_view, 3> output_names = {"hedge_ratio", "intercept", "spread"};

  static std::expected<KalmanHedgeRatio, core::IndicatorError> create(double delta, double observation_var);
  std::optional<double> update(const PairBar& b, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return 1; }

 private:
  KalmanHedgeRatio(double delta, double observation_var)
      : process_var_(delta / (1.0 - delta)), observation_var_(observation_var) {}

  // State covariance, row-major.
  double p00_ = 0.0;
  double p01_ = 0.0;
  double p10_ = 0.0;
  double p11_ = 0.0;
  double process_var_;
  double observation_var_;
  double hedge_ = 0.0;
  double intercept_ = 0.0;
  std::uint64_t updates_ = 0;
};

}  // namespace velmor::indicators
