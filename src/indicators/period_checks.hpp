#pragma once
// A window length with a minimum of its own: below it the type's text,
// above MAX_PERIOD the MAX_PERIOD error, in that order.
#include <cstdint>
#include <expected>
#include <string_view>

#include "core/indicator.hpp"
#include "indicators/adapter.hpp"

namespace velmor::indicators {

inline Check check_min_period(std::uint64_t n, std::uint64_t min, std::string_view text) {
  if (n < min) return std::unexpected(core::IndicatorError::invalid_period(text));
  if (n > core::MAX_PERIOD) return std::unexpected(core::IndicatorError::max_period());
  return {};
}

// Zero, then above MAX_PERIOD, then below the minimum with the type's text.
inline Check check_period_then_min(std::uint64_t n, std::uint64_t min, std::string_view text) {
  if (auto ok = check_period(n); !ok) return ok;
  if (n < min) return std::unexpected(core::IndicatorError::invalid_period(text));
  return {};
}

}  // namespace velmor::indicators
