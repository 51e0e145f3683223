#pragma once
// Absolute deviations of a sorted window from a centre, in ascending order,
// built by merging outward from the centre instead of sorting.
#include <span>
#include <vector>

namespace velmor::indicators {

// window: values in ascending order. out is cleared and filled with
// |v - centre| for every v, ascending; its capacity is kept between calls.
void sorted_abs_deviations(std::span<const double> window, double centre, std::vector<double>& out);

}  // namespace velmor::indicators
