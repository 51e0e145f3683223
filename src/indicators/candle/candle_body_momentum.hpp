#pragma once
// Oscillators of the candle body: "Qstick", the simple average of
// close - open, and "HeikinAshiOscillator", the seeded exponential average
// of the Heikin-Ashi body.
#include <array>
#include <cmath>
#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "core/indicator.hpp"
#include "core/numeric.hpp"
#include "core/records.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/close/disparity_index.hpp"
#include "indicators/candle/heikin_ashi.hpp"
#include "indicators/framework/seeded_ema.hpp"

namespace velmor::indicators {

// Built by the disparity index's constructor: its ring takes the bodies.
class Qstick {
 public:
  static std::expected<Qstick, core::IndicatorError> create(std::uint64_t n) {
    auto s = DisparityIndex::create(n);
    if (!s) return std::unexpected(s.error());
    return Qstick(std::move(*s));
  }

  std::optional<double> update(const core::Candle& c) { return s_.ring().update(c.close - c.open); }

  std::uint64_t warm_up() const noexcept { return s_.warm_up(); }

 private:
  explicit Qstick(DisparityIndex s) : s_(std::move(s)) {}
  DisparityIndex s_;
};

class HeikinAshiOscillator {
 public:
  // Period 0, then above MAX_PERIOD.
  static std::expected<HeikinAshiOscillator, core::IndicatorError> create(std::uint64_t n) {
    if (auto ok = check_period(n); !ok) return std::unexpected(ok.error());
    return HeikinAshiOscillator(n);
  }

  std::optional<double> update(const core::Candle& c) {
    std::array<double, 4> ha;  // open, high, low, close
    chain_.step(c.open, c.high, c.low, c.close, ha);
    const double body = ha[3] - ha[0];
    if (!std::isfinite(body)) return std::nullopt;
    return ema_.update(body);
  }

  std::uint64_t warm_up() const noexcept { return ema_.period; }

 private:
  explicit HeikinAshiOscillator(std::uint64_t n) : ema_(n) {}

  HeikinAshiChain chain_;
  SeededEma ema_;
};

}  // namespace velmor::indicators
