#pragma once
// Two pair studies: "RelativeStrengthAB", the ratio of the close x to the
// reference close y with its simple average and Wilder RSI, and
// "SpreadBollingerBands", population-deviation bands around the rolling
// mean of the spread x - y and where the current spread sits in them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/framework/adapter.hpp"
#include "indicators/framework/pair_moments.hpp"
#include "indicators/close/sma.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

class RelativeStrengthAB {
 public:
  static constexpr std::array<std::string_view, 3> output_names = {"ratio", "ratio_ma", "ratio_rsi"};

  static std::expected<RelativeStrengthAB, core::IndicatorError> create(std::uint64_t ma_period,
                                                                        std::uint64_t rsi_period);
  std::optional<double> update(const PairBar& b, std::span<double, 3> out);
  std::uint64_t warm_up() const noexcept { return std::max(sma_.warm_up(), rsi_.warm_up()); }

 private:
  RelativeStrengthAB(Sma sma, Rsi rsi) : sma_(std::move(sma)), rsi_(std::move(rsi)) {}
  Sma sma_;
  Rsi rsi_;
};

class SpreadBollingerBands {
 public:
  static constexpr std::array<std::string_view, 4> output_names = {"middle", "upper", "lower", "percent_b"};

  static std::expected<SpreadBollingerBands, core::IndicatorError> create(std::uint64_t n, double num_std);
  std::optional<double> update(const PairBar& b, std::span<double, 4> out);
  std::uint64_t warm_up() const noexcept { return moments_.period(); }

 private:
  SpreadBollingerBands(std::uint64_t n, double num_std) : moments_(n), num_std_(num_std) {}
  SeriesMoments moments_;
  double num_std_;
};

}  // namespace velmor::indicators
