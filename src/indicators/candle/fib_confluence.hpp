#pragma once
// The price where the 38.2, 50 and 61.8 % retracements of the recent swing
// legs pile up within 3 % of each other: the densest cluster's mean and size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "indicators/candle/fib_levels.hpp"

namespace velmor::indicators {

struct FibConfluence : FibFrame<FibConfluence, 6, 3, 3> {
  static constexpr std::array<std::string_view, 2> output_names = {"price", "strength"};
  static void levels(std::span<const SwingPoint> p, std::uint64_t n, std::span<double, 2> out);
  // (count, sum) of the entries within 3 % of centre, summed in list order.
  static std::pair<std::uint64_t, double> cluster_levels(std::span<const double> levels, double centre);
};

}  // namespace velmor::indicators
