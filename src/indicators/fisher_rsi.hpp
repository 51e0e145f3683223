/*
 * Feeds each close to an RSI and maps its 0 to 100 reading onto the Fisher scale, with no value
 * until the RSI gives one.
 */
#pragma once
// The Fisher transform of the RSI rescaled to (-1, 1), clamped at +-0.999
// so the extremes stay finite.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>

#include "core/indicator.hpp"
#include "indicators/wilder.hpp"

namespace velmor::indicators {

class FisherRsi {
 public:
  static std::expected<FisherRsi, core::IndicatorError> create(std::uint64_t n) {
    auto rsi = Rsi::create(n);
    if (!rsi) return std::unexpected(rsi.error());
    return FisherRsi(*rsi, n);
  }

  std::optional<double> update(double x) {
    auto r = rsi_.update(x);
    if (!r) return std::nullopt;
    const double v = (*r + (-50.0)) / 50.0;
    double c = -0.999 > v ? -0.999 : v;
    if (0.999 < c) c = 0.999;
    // Half the log-odds, atanh(c): an RSI of 75 gives v = 0.5 and 0.5 ln 3, about 0.55, and the
    // clamp caps the output near 3.8.
    return std::log((c + 1.0) / (1.0 - c)) * 0.5;
  }

  std::uint64_t warm_up() const noexcept { return period_ + 1; }
  const Rsi& rsi() const noexcept { return rsi_; }

 private:
  FisherRsi(const Rsi& rsi, std::uint64_t n) : rsi_(rsi), period_(n) {}

  Rsi rsi_;
  std::uint64_t period_;
};

}  // namespace velmor::indicators
