#pragma once
// Builders of the MACD-style oscillators: Apo, Ppo, PpoHistogram,
// MacdHistogram, Stc, Coppock, Trix, Tsi, Pmo and ElderImpulse. Trix and Tsi
// have no constructor of their own: their checks are made here.
#include <span>

#include "indicators/adapter.hpp"

namespace velmor::indicators {

BuildResult build_apo(std::span<const Param> p);
BuildResult build_ppo(std::span<const Param> p);
BuildResult build_ppo_histogram(std::span<const Param> p);
BuildResult build_macd_histogram(std::span<const Param> p);
BuildResult build_stc(std::span<const Param> p);
BuildResult build_coppock(std::span<const Param> p);
BuildResult build_trix(std::span<const Param> p);
BuildResult build_tsi(std::span<const Param> p);
BuildResult build_pmo(std::span<const Param> p);
BuildResult build_elder_impulse(std::span<const Param> p);

}  // namespace velmor::indicators
