#pragma once
// The Aroon window: over the last n + 1 candles, how recently the highest
// high and the lowest low came, as 0 to 100 (100: on the newest candle;
// equal extremes count at their latest candle). "AroonOscillator" is up
// minus down; the two-line "Aroon" steps the same core.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/high_low_window.hpp"

namespace velmor::indicators {

struct AroonValue {
  double up = 0.0;
  double down = 0.0;
  friend bool operator==(const AroonValue&, const AroonValue&) = default;
};

class Aroon {
 public:
  // n in [1, MAX_PERIOD], checked by the owner.
  explicit Aroon(std::uint64_t n) : window_(n + 1), period_(n), divisor_(static_cast<double>(n)) {}

  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<Aroon, core::IndicatorError> create(std::uint64_t n);

  // c must have passed the candle check. From the (n + 1)-th candle on.
  std::optional<AroonValue> update(const core::Candle& c) {
    window_.push(c.high, c.low);
    if (!window_.full()) return std::nullopt;
    // Index n is the newest candle of the window, 0 the oldest.
    const auto hi = static_cast<double>(period_ - window_.highest_age());
    const auto lo = static_cast<double>(period_ - window_.lowest_age());
    return AroonValue{(hi * 100.0) / divisor_, (lo * 100.0) / divisor_};
  }

  std::uint64_t period() const noexcept { return period_; }
  std::uint64_t warm_up() const noexcept { return period_ + 1; }
  const HighLowAges& window() const noexcept { return window_; }

 private:
  HighLowAges window_;
  std::uint64_t period_;
  double divisor_;  // n as a float
};

class AroonOscillator {
 public:
  static std::expected<AroonOscillator, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(const core::Candle& c) {
    const auto v = core_.update(c);
    if (!v) return std::nullopt;
    return v->up - v->down;
  }

  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }
  const Aroon& state() const noexcept { return core_; }

 private:
  explicit AroonOscillator(Aroon c) : core_(c) {}
  Aroon core_;
};

inline constexpr std::array<std::string_view, 2> AROON_OUTPUTS = {"up", "down"};

// Answers with up.
class AroonIndicator {
 public:
  static constexpr const auto& output_names = AROON_OUTPUTS;
  static std::expected<AroonIndicator, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out) {
    const auto v = core_.update(c);
    if (!v) return std::nullopt;
    out[0] = v->up;
    out[1] = v->down;
    return v->up;
  }

  std::uint64_t warm_up() const noexcept { return core_.warm_up(); }

 private:
  explicit AroonIndicator(Aroon c) : core_(c) {}
  Aroon core_;
};

}  // namespace velmor::indicators
