#pragma once
// Multi-line types over shared cores: "Adx" (+DI, -DI, ADX of the
// directional-movement core), "Aroon" (up and down of the Aroon window) and
// "Mama" (MAMA and FAMA of the MESA core). The arithmetic is the cores'.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/candle/aroon.hpp"
#include "indicators/framework/mama.hpp"
#include "indicators/close/wilder.hpp"

namespace velmor::indicators {

inline constexpr std::array<std::string_view, 3> ADX_OUTPUTS = {"plus_di", "minus_di", "adx"};
inline constexpr std::array<std::string_view, 2> AROON_OUTPUTS = {"up", "down"};
inline constexpr std::array<std::string_view, 2> MAMA_OUTPUTS = {"mama", "fama"};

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

// Answers with MAMA.
class MamaIndicator {
 public:
  static constexpr const auto& output_names = MAMA_OUTPUTS;
  // Both limits finite with 0 < slow_limit <= fast_limit <= 1, else refused.
  static std::expected<MamaIndicator, core::IndicatorError> create(double fast_limit, double slow_limit);

  std::optional<double> update(double x, std::span<double, 2> out);

  // The core answers from the 33rd close whatever the limits.
  std::uint64_t warm_up() const noexcept { return 33; }

 private:
  explicit MamaIndicator(Mama c) : core_(c) {}
  Mama core_;
};

}  // namespace velmor::indicators
