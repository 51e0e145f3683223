#pragma once
// The window and exponential averages.
#include "indicators/sma.hpp"
#include "indicators/ema.hpp"
#include "indicators/wma.hpp"
#include "indicators/smma.hpp"
#include "indicators/trima.hpp"
#include "indicators/mcginley_dynamic.hpp"
#include "indicators/build.hpp"
