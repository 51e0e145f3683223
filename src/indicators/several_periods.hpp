#pragma once
// Checks of a type's several window periods taken together: any period of
// 0 first, then any above MAX_PERIOD.
#include <algorithm>
#include <cstdint>
#include <expected>
#include <initializer_list>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"

namespace velmor::indicators {

inline Check check_no_zero_period(std::initializer_list<std::uint64_t> periods) {
  if (std::ranges::find(periods, std::uint64_t{0}) != periods.end())
    return std::unexpected(core::IndicatorError::period_zero());
  return {};
}

inline Check check_periods(std::initializer_list<std::uint64_t> periods) {
  if (auto ok = check_no_zero_period(periods); !ok) return ok;
  if (std::ranges::any_of(periods, [](std::uint64_t p) { return p > core::MAX_PERIOD; }))
    return std::unexpected(core::IndicatorError::max_period());
  return {};
}

}  // namespace velmor::indicators
