#pragma once
// Where the close lies in the recent high-low range, 0 to 100, smoothed:
// "Stochastic" (%K over k candles, %D its simple average over d values) and
// "KasePermissionStochastic" (the same raw value through two seeded
// exponential averages).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/high_low_window.hpp"
#include "indicators/framework/seeded_ema.hpp"
#include "indicators/close/sma.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 2> STOCHASTIC_OUTPUTS = {"k", "d"};
inline constexpr std::array<std::string_view, 2> KASE_STOCHASTIC_OUTPUTS = {"fast", "slow"};

// ((close - ll) * 100) / (hh - ll), or 50 for a flat window.
inline double range_position(double close, double hh, double ll) {
  const double range = hh - ll;
  if (range == 0.0) return 50.0;
  return ((close - ll) * 100.0) / range;
}

class Stochastic {
 public:
  static constexpr const auto& output_names = STOCHASTIC_OUTPUTS;
  // Either period 0, then d above MAX_PERIOD, then k above MAX_PERIOD.
  static std::expected<Stochastic, core::IndicatorError> create(std::uint64_t k_period, std::uint64_t d_period);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);

  std::uint64_t warm_up() const noexcept;
  const HighLowWindow& window() const noexcept { return window_; }
  const Sma& d_average() const noexcept { return d_average_; }

 private:
  Stochastic(std::uint64_t k_period, std::uint64_t d_period) : window_(k_period), d_average_(d_period) {}
  HighLowWindow window_;
  Sma d_average_;
};

class KasePermissionStochastic {
 public:
  static constexpr const auto& output_names = KASE_STOCHASTIC_OUTPUTS;
  // Period 0, period above MAX_PERIOD, then the same two for smooth.
  static std::expected<KasePermissionStochastic, core::IndicatorError> create(std::uint64_t period,
                                                                              std::uint64_t smooth);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);

  // The fast average needs smooth raw values and the slow one smooth fast
  // values: period + 2 smooth - 2.
  std::uint64_t warm_up() const noexcept;
  const HighLowWindow& window() const noexcept { return window_; }

 private:
  KasePermissionStochastic(std::uint64_t period, std::uint64_t smooth)
      : window_(period), fast_(smooth), slow_(smooth) {}
  HighLowWindow window_;
  SeededEma fast_;
  SeededEma slow_;
};

}  // namespace velmor::indicators
