#pragma once
// The MACD-style oscillators.
#include "indicators/apo.hpp"
#include "indicators/ppo.hpp"
#include "indicators/macd_histogram.hpp"
#include "indicators/stc.hpp"
#include "indicators/coppock.hpp"
#include "indicators/trix.hpp"
#include "indicators/tsi.hpp"
#include "indicators/pmo.hpp"
#include "indicators/elder_impulse.hpp"
#include "indicators/build.hpp"
