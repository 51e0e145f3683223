/*
 * Merges two runs of deviations that fan out from the centre. The left run walks down from the
 * split and the right run walks up. Each step emits the smaller of the two fronts, so the output
 * comes out ascending in linear time with no sort.
 */
#include "indicators/framework/sorted_deviation.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/numeric.hpp"

namespace velmor::indicators {

void sorted_abs_deviations(std::span<const double> window, double centre, std::vector<double>& out) {
  out.clear();
  // Values below the centre lie left of the split, nearest last.
  const auto split = static_cast<std::size_t>(
      std::lower_bound(window.begin(), window.end(), centre,
                       [](double v, double c) { return v < c; }) -
      window.begin());
  // Counts down to 0, so it points one past the value to read.
  std::size_t left = split;  // one past the next left value
  std::size_t right = split;
  while (left > 0 && right < window.size()) {
    const double dl = std::fabs(window[left - 1] - centre);
    const double dr = std::fabs(window[right] - centre);
    // Only a strictly smaller right deviation goes first, so a tie emits the left one; for {1, 2,
    // 4} around 2.5 the output is 0.5, 1.5 (from 1), 1.5 (from 4).
    if (core::total_less(dr, dl)) {
      out.push_back(dr);
      ++right;
    } else {
      out.push_back(dl);
      --left;
    }
  }
  while (left > 0) out.push_back(std::fabs(window[--left] - centre));
  while (right < window.size()) out.push_back(std::fabs(window[right++] - centre));
}

}  // namespace velmor::indicators
