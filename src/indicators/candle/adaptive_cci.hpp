#pragma once
// "AdaptiveCci": the commodity channel index against an adaptive average
// of the typical price, whose smoothing follows the window's efficiency
// ratio between a 2-bar and a 30-bar constant.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/candle/cci.hpp"
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class AdaptiveCci {
 public:
  // Period 0, then above MAX_PERIOD, then period 1.
  static std::expected<AdaptiveCci, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    if (n == 1) return std::unexpected(core::IndicatorError::invalid_period("adaptive CCI needs period >= 2"));
    return AdaptiveCci(n);
  }

  std::optional<double> update(const core::Candle& c) {
    const double tp = typical_price(c);
    run_ = equal_run(window_, run_, tp);
    window_.push(tp);
    if (!window_.full()) return std::nullopt;
    const double change = std::fabs(tp - window_.oldest());
    double noise = 0.0;
    for (std::size_t k = 1; k < window_.size(); ++k) noise += std::fabs(window_.at(k) - window_.at(k - 1));
    double sc = kFlat;
    if (noise > 0.0) {
      const double er = core::nan_min(1.0, change / noise);
      const double t = er * kSpan + kSlow;
      sc = t * t;
    }
    if (mean_) {
      mean_ = sc * (tp - *mean_) + *mean_;
    } else {
      double s = 0.0;
      window_.for_each([&](double v) { s += v; });
      mean_ = s / n_;
    }
    // A flat window is 0, though the adaptive mean may still trail it.
    if (run_ == window_.capacity()) return 0.0;
    const double dev = abs_deviation_sum(window_, *mean_) / n_;
    if (dev > 0.0) return (tp - *mean_) / (dev * 0.015);
    return 0.0;
  }

  std::uint64_t warm_up() const noexcept { return window_.capacity(); }

 private:
  static constexpr double kSpan = 0.6021505376344085;   // 2/3 - 2/31
  static constexpr double kSlow = 0.06451612903225806;  // 2/31
  static constexpr double kFlat = 0.004162330905306971;  // (2/31)^2
  explicit AdaptiveCci(std::uint64_t n) : window_(n), n_(static_cast<double>(n)) {}

  std::optional<double> mean_;  // empty until the first full window
  RingWindow window_;           // typical prices
  double n_;
  std::uint64_t run_ = 0;  // equal typical prices in a row, at most n
};

}  // namespace velmor::indicators
