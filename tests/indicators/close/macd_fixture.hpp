#pragma once
// The check order every MACD form shares, as a table of refusals by
// catalogue name: zeros first, then fast below slow (order), then
// MAX_PERIOD.
#include <vector>

#include "indicators/close/close_fixture.hpp"

namespace velmor::indicators::testing {

inline std::vector<Refusal> macd_period_refusals(const char* name, const core::IndicatorError& order) {
  using Error = core::IndicatorError;
  return {
      {{name, {U(3), U(5), U(0)}}, Error::period_zero()},                // zero signal
      {{name, {U(5), U(0), U(2)}}, Error::period_zero()},                // zero before the order
      {{name, {U(4), U(4), U(2)}}, order},                               // fast = slow
      {{name, {U(5), U(3), U(2)}}, order},                               // fast > slow
      {{name, {U(kMax + 2), U(kMax + 1), U(2)}}, order},                 // the order before MAX_PERIOD
      {{name, {U(2), U(kMax + 1), U(2)}}, Error::max_period()},          // slow too long
      {{name, {U(2), U(3), U(kMax + 1)}}, Error::max_period()},          // signal too long
  };
}

// What a MACD adapter should hold after a value: the three names in order.
inline std::vector<core::Output> macd_held(double macd, double signal) {
  return {{"macd", macd}, {"signal", signal}, {"histogram", macd - signal}};
}

}  // namespace velmor::indicators::testing
