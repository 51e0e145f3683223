#pragma once
// "BollingerBands" and "DoubleBollinger": bands a fixed number of
// population deviations around the mean of the last n closes.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"
#include "indicators/bollinger.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 4> BOLLINGER_OUTPUTS = {"upper", "middle", "lower", "stddev"};
inline constexpr std::array<std::string_view, 5> DOUBLE_BOLLINGER_OUTPUTS = {"upper_outer", "upper_inner", "middle",
                                                                             "lower_inner", "lower_outer"};

// One pair of bands and the deviation; answers with the upper band.
class BollingerBandsIndicator {
 public:
  static constexpr const auto& output_names = BOLLINGER_OUTPUTS;
  // Period 0, then a period above MAX_PERIOD, then a multiplier that is not
  // positive and finite.
  static std::expected<BollingerBandsIndicator, core::IndicatorError> create(std::uint64_t period, double k);

  std::optional<double> update(double x, std::span<double, 4> out);

  std::uint64_t warm_up() const noexcept { return core_.period(); }
  const BollingerBands& state() const noexcept { return core_; }

 private:
  explicit BollingerBandsIndicator(BollingerBands c) : core_(std::move(c)) {}
  BollingerBands core_;
};

// An inner and an outer pair around one mean; answers with the upper outer
// band. The core runs with the outer multiplier.
class DoubleBollinger {
 public:
  static constexpr const auto& output_names = DOUBLE_BOLLINGER_OUTPUTS;
  // Multipliers before the period: each not positive and finite, then
  // k_inner >= k_outer, then period 0, then a period above MAX_PERIOD.
  static std::expected<DoubleBollinger, core::IndicatorError> create(std::uint64_t period, double k_inner,
                                                                     double k_outer);

  std::optional<double> update(double x, std::span<double, 5> out);

  std::uint64_t warm_up() const noexcept { return core_.period(); }

 private:
  DoubleBollinger(double k_inner, double k_outer, BollingerBands c)
      : k_inner_(k_inner), k_outer_(k_outer), core_(std::move(c)) {}

  double k_inner_;
  double k_outer_;
  BollingerBands core_;
};

}  // namespace velmor::indicators
