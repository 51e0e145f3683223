#pragma once
// Builders of the momentum and rate-of-change types: the look-back family
// (Mom, Roc, Rocp, Rocr, Rocr100, LogReturn, all built by the look-back
// constructor), DisparityIndex, Dpo, Tii, VerticalHorizontalFilter and
// PolarizedFractalEfficiency.
#include <span>

#include "indicators/adapter.hpp"

namespace velmor::indicators {

BuildResult build_mom(std::span<const Param> p);
BuildResult build_roc(std::span<const Param> p);
BuildResult build_rocp(std::span<const Param> p);
BuildResult build_rocr(std::span<const Param> p);
BuildResult build_rocr100(std::span<const Param> p);
BuildResult build_log_return(std::span<const Param> p);
BuildResult build_disparity_index(std::span<const Param> p);
BuildResult build_dpo(std::span<const Param> p);
BuildResult build_tii(std::span<const Param> p);
BuildResult build_vertical_horizontal_filter(std::span<const Param> p);
BuildResult build_polarized_fractal_efficiency(std::span<const Param> p);

}  // namespace velmor::indicators
