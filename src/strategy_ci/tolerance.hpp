#pragma once
// Run results are compared leaf by leaf under their flattened paths
// ("metrics.pnl", "trades[0].qty"), numbers rounded to eight decimals:
//
//   round8(x);   // halves away from zero
#include <cstddef>
#include <string>
#include <string_view>

#include "json/writer.hpp"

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

// The steps of a flattened path: a key after a '.' (none first), an index
// in brackets.
inline void append_path_key(std::string& path, std::string_view key) {
  if (!path.empty()) path.push_back('.');
  path.append(key);
}
inline void append_path_index(std::string& path, std::size_t i) {
  path.push_back('[');
  json::write_u64(path, i);
  path.push_back(']');
}

}  // namespace velmor::strategy_ci
