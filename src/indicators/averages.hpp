#pragma once
// Builders of the window and exponential averages: Sma, Ema, Wma, Smma,
// Trima and McGinleyDynamic. Each reads p0 (the period), runs the checks
// of its constructor and wraps the state in a close-fed adapter whose
// warm-up is the period.
#include <span>

#include "indicators/adapter.hpp"

namespace velmor::indicators {

BuildResult build_sma(std::span<const Param> p);
BuildResult build_ema(std::span<const Param> p);
BuildResult build_wma(std::span<const Param> p);
BuildResult build_smma(std::span<const Param> p);
BuildResult build_trima(std::span<const Param> p);
BuildResult build_mcginley_dynamic(std::span<const Param> p);

}  // namespace velmor::indicators
