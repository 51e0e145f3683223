#pragma once
// The RSI family.
#include "indicators/wilder.hpp"
#include "indicators/fisher_rsi.hpp"
#include "indicators/stoch_rsi.hpp"
#include "indicators/connors_rsi.hpp"
#include "indicators/derivative_oscillator.hpp"
#include "indicators/cmo.hpp"
#include "indicators/build.hpp"
