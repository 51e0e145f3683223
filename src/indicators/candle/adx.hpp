#pragma once
// Wilder's average directional index: the core that +DI, -DI and the ADX
// come from (Adxr keeps one too), and "Adx", which publishes all three.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/candle/directional_movement.hpp"

namespace velmor::indicators {

struct AdxValue {
  double plus_di = 0.0;
  double minus_di = 0.0;
  double adx = 0.0;
  friend bool operator==(const AdxValue&, const AdxValue&) = default;
};

// Directional movement of candles: +DI, -DI and ADX, with separately rounded
// operations throughout.
class Adx {
 public:
  explicit Adx(std::uint64_t n);  // n in [1, MAX_PERIOD]

  // c must have passed the candle check; only high, low and close are read.
  // From the 2n-th candle on.
  std::optional<AdxValue> update(const core::Candle& c);

  std::uint64_t period() const noexcept { return period_; }
  // +DI and -DI of the latest step that formed them (0 before).
  double last_plus_di() const noexcept { return plus_di_; }
  double last_minus_di() const noexcept { return minus_di_; }

 private:
  DirectionalStep<kPlusDm | kMinusDm | kTrueRange> step_;
  std::optional<double> adx_;
  double dx_seed_ = -0.0;  // the first n DX values, summed in order
  std::uint64_t dx_seeds_ = 0;
  std::uint64_t period_;
  double plus_di_ = 0.0;
  double minus_di_ = 0.0;
  double n_;          // n as a float
  double n_minus_1_;  // -1.0 + n
};

inline constexpr std::array<std::string_view, 3> ADX_OUTPUTS = {"plus_di", "minus_di", "adx"};

// Answers with +DI; the ADX itself is only the third output.
class AdxIndicator {
 public:
  static constexpr const auto& output_names = ADX_OUTPUTS;
  // Period 0, then a period above MAX_PERIOD, are refused.
  static std::expected<AdxIndicator, core::IndicatorError> create(std::uint64_t n);

  std::optional<double> update(const core::Candle& c, std::span<double, 3> out);

  // The core answers from the 2n-th candle.
  std::uint64_t warm_up() const noexcept;

 private:
  explicit AdxIndicator(std::uint64_t n) : core_(n) {}
  Adx core_;
};

}  // namespace velmor::indicators
