#pragma once
// "Atr" and "Natr": Wilder's average true range, absolute and as a
// percentage of the close.
#include <cstdint>
#include <optional>
#include <span>

#include "core/records.hpp"
#include "indicators/adapter.hpp"
#include "indicators/atr_state.hpp"

namespace velmor::indicators {

struct Atr {
  AtrState state;
  std::optional<double> update(const core::Candle& c) { return state.update(c); }
};

struct Natr {
  AtrState state;
  std::optional<double> update(const core::Candle& c) {
    const auto atr = state.update(c);
    if (!atr) return std::nullopt;
    // A zero close has no percentage; 0 stands in.
    if (c.close == 0.0) return 0.0;
    return (*atr * 100.0) / c.close;
  }
};

BuildResult build_atr(std::span<const Param> p);
BuildResult build_natr(std::span<const Param> p);

}  // namespace velmor::indicators
