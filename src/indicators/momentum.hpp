#pragma once
// The momentum and rate-of-change types.
#include "indicators/mom.hpp"
#include "indicators/roc.hpp"
#include "indicators/rocp.hpp"
#include "indicators/rocr.hpp"
#include "indicators/rocr100.hpp"
#include "indicators/log_return.hpp"
#include "indicators/disparity_index.hpp"
#include "indicators/dpo.hpp"
#include "indicators/tii.hpp"
#include "indicators/vertical_horizontal_filter.hpp"
#include "indicators/polarized_fractal_efficiency.hpp"
#include "indicators/build.hpp"
