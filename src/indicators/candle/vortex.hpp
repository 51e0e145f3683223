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
#include "indicators/framework/ring_window.hpp"

namespace velmor::indicators {

class Vortex {
 public:
  static constexpr std::array<std::string_view, 2> output_names = {"plus", "minus"};

  static std::expected<Vortex, core::IndicatorError> create(std::uint64_t period);

  std::optional<double> update(const core::Candle& c, std::span<double, 2> out);
  std::uint64_t warm_up() const noexcept { return movements_.capacity() + 1; }

 private:
  struct Movement {
    double plus;
    double minus;
    double true_range;
  };

  explicit Vortex(std::uint64_t period) : movements_(period) {}

  std::optional<core::Candle> prev_;
  BasicRing<Movement> movements_;
  // Kept by adding and subtracting only.
  double sum_plus_ = 0.0;
  double sum_minus_ = 0.0;
  double sum_true_range_ = 0.0;
};

}  // namespace velmor::indicators
