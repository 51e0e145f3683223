#pragma once
// Run results are compared leaf by leaf under their flattened paths
// ("metrics.pnl", "trades[0].qty"), numbers rounded to eight decimals:
//
//   round8(x);   // halves away from zero
#include <string_view>

namespace velmor::strategy_ci {

// round(x * 1e8) / 1e8 on floats; an overflowing product gives an infinity.
double round8(double x);

// A key under which every flattened path stays one leaf's own: not empty,
// without '.', '[' or ']'.
constexpr bool plain_path_key(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (c == '.' || c == '[' || c == ']') return false;
  return true;
}

}  // namespace velmor::strategy_ci
