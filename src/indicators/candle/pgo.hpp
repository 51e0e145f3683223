#pragma once
// "Pgo", the pretty good oscillator: the close's distance from its n-bar
// simple average in units of a seeded exponential average of the true
// range.
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/atr_state.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

class Pgo {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<Pgo, core::IndicatorError> create(std::uint64_t n) {
    auto sma = Sma::create(n);
    if (!sma) return std::unexpected(sma.error());
    return Pgo(std::move(*sma), n);
  }

  std::optional<double> update(const core::Candle& c) {
    const auto mean = sma_.update(c.close);
    const double tr = prev_close_ ? true_range(c, *prev_close_) : c.high - c.low;
    prev_close_ = c.close;
    if (!std::isfinite(tr)) return std::nullopt;
    const auto atr = atr_.update(tr);
    if (!atr || !mean) return std::nullopt;
    // No range to measure against: the last value stands.
    if (!(*atr > 0.0)) return last_;
    const double v = (c.close - *mean) / *atr;
    last_ = v;
    return v;
  }

  std::uint64_t warm_up() const noexcept { return sma_.period(); }

 private:
  Pgo(Sma sma, std::uint64_t n) : sma_(std::move(sma)), atr_(n) {}

  std::optional<double> prev_close_;
  std::optional<double> last_;
  Sma sma_;
  SeededEma atr_;
};

}  // namespace velmor::indicators
