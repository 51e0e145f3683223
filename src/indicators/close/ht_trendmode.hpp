#pragma once
// Trend (1.0) or cycle (0.0) mode: a cycle while the sine of the dominant
// cycle phase and its 45-degree lead cross, or while the phase advances at
// about the cycle's rate; a trend when the smoothed price moves 1.5% or
// more away from the instantaneous trendline.
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/close/hilbert_transform.hpp"

namespace velmor::indicators {

class HtTrendMode {
 public:
  static std::expected<HtTrendMode, core::IndicatorError> create() { return HtTrendMode(); }
  std::optional<double> update(double x);
  std::uint64_t warm_up() const noexcept { return 50; }

 private:
  HilbertFrontEnd<true> front_;
  History<50> closes_;
  double prev_phase_ = 0.0;
  double prev_sine_ = 0.0;
  double prev_lead_ = 0.0;
  double days_in_trend_ = 0.0;
  double it1_ = 0.0;  // the last three instantaneous trend values, newest first
  double it2_ = 0.0;
  double it3_ = 0.0;
};

}  // namespace velmor::indicators
