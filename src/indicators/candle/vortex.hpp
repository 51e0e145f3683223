#pragma once
// Vortex indicator: the summed cross-bar movements up and down, each over
// the summed true range of the same window.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

#include "core/indicator.hpp"
#include "core/records.hpp"
#include "indicators/framework/sum_window.hpp"

namespace velmor::indicators {

// One bar's movements up and down and its true range.
struct VortexMovement {
  double plus;
  double minus;
  double true_range;
};
inline constexpr auto kVortexTerms = [](const VortexMovement& m) {
  return std::array<double, 3>{m.plus, m.minus, m.true_range};
};

class Vortex {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"plus", "minus"};

  static std::expected<Vortex, core::IndicatorError> create(std::uint64_t period);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return movements_.capacity() + 1; }

 private:
  using Movement = VortexMovement;

  explicit Vortex(std::uint64_t period) : movements_(period) {}

  std::optional<core::Candle> prev_;
  // Sums of the three, kept by adding and subtracting only; one that is
  // not finite is taken again from the ring until it is.
  SumWindow<Movement, 3, kVortexTerms> movements_;
};

}  // namespace velmor::indicators
