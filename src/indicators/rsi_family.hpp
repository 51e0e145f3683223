#pragma once
// Builders of the RSI family: Rsi, FisherRsi, StochRsi, ConnorsRsi,
// DerivativeOscillator and Cmo. Each runs its constructor's checks and
// wraps the state in a close-fed adapter.
#include <span>

#include "indicators/adapter.hpp"

namespace velmor::indicators {

BuildResult build_rsi(std::span<const Param> p);
BuildResult build_fisher_rsi(std::span<const Param> p);
BuildResult build_stoch_rsi(std::span<const Param> p);
BuildResult build_connors_rsi(std::span<const Param> p);
BuildResult build_derivative_oscillator(std::span<const Param> p);
BuildResult build_cmo(std::span<const Param> p);

}  // namespace velmor::indicators
