#pragma once
// The Elder impulse system: +1 when both the trend average and the MACD
// histogram rise, -1 when both fall, 0 otherwise.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/ema.hpp"
#include "indicators/macd_histogram.hpp"

namespace velmor::indicators {

class ElderImpulse {
 public:
  static std::expected<ElderImpulse, core::IndicatorError> create(std::uint64_t trend, std::uint64_t fast,
                                                                  std::uint64_t slow, std::uint64_t signal);

  std::optional<double> update(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    const auto trend = trend_.update(x);
    const auto hist = histogram_.update(x);
    if (!hist || !trend) return std::nullopt;
    const auto prev_trend = prev_trend_;
    const auto prev_hist = prev_hist_;
    prev_trend_ = *trend;
    prev_hist_ = *hist;
    if (!prev_trend || !prev_hist) return std::nullopt;
    // Without branches: the directions are a coin toss. At most one holds.
    const bool up = (*trend > *prev_trend) & (*hist > *prev_hist);
    const bool down = (*trend < *prev_trend) & (*hist < *prev_hist);
    return static_cast<double>(up) - static_cast<double>(down);
  }

  // max(trend, slow + signal - 1) + 1: one bar after both lines exist.
  std::uint64_t warm_up() const noexcept;

 private:
  ElderImpulse(std::uint64_t trend, MacdHistogram histogram) : trend_(trend), histogram_(std::move(histogram)) {}

  Ema trend_;
  MacdHistogram histogram_;
  std::optional<double> prev_trend_;
  std::optional<double> prev_hist_;
};

}  // namespace velmor::indicators
