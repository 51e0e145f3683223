/*
 * Builds three retracement levels for each consecutive swing leg. Each level then serves as a
 * centre, and the code counts the levels within 3 % of it. The densest cluster's mean and count
 * become the outputs.
 */
#include "indicators/candle/fib_confluence.hpp"

#include <cmath>

#include "core/numeric.hpp"

namespace velmor::indicators {

std::pair<std::uint64_t, double> FibConfluence::cluster_levels(std::span<const double> levels, double centre) {
  std::uint64_t count = 0;
  double sum = -0.0;
  for (double x : levels) {
    // Tolerance is 3 % of the larger magnitude, floored at the smallest normal double. Centre 100
    // and x 102.5 give 3.075, so that level counts.
    const double scale = core::nan_max(core::nan_max(std::fabs(x), std::fabs(centre)), 2.2250738585072014e-308);
    if (std::fabs(x - centre) <= 0.03 * scale) {
      ++count;
      sum += x;
    }
  }
  return {count, sum};
}

void FibConfluence::levels(std::span<const SwingPoint> p, std::uint64_t, std::span<double, 2> out) {
  std::array<double, 15> levels{};  // five legs at most: no per-bar allocation
  std::size_t m = 0;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const double b = p[k + 1].price;
    const double d = p[k].price - b;
    // b is the leg's later price and d points back to the earlier one: a leg from 100 to 120 puts
    // 0.382 at 112.36.
    levels[m++] = 0.382 * d + b;
    levels[m++] = 0.5 * d + b;
    levels[m++] = 0.618 * d + b;
  }
  const std::span<const double> held(levels.data(), m);
  std::pair<std::uint64_t, double> best{0, 0.0};
  for (double c : held) {
    const auto cluster = cluster_levels(held, c);
    // With >=, a later centre wins a tie. Each centre counts itself, so any held level gives a
    // count of at least 1.
    if (cluster.first >= best.first) best = cluster;
  }
  const double count = static_cast<double>(best.first);
  out[0] = best.second / count;
  out[1] = count;
}

}  // namespace velmor::indicators
