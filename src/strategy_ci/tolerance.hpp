#pragma once
// Run results are compared as flat maps from metric path to number:
//
//   Flattened m;
//   flatten_value(result, "", m);   // "metrics.pnl", "trades[0].qty", ...
//   round8(x);                      // eight decimals, halves away from zero
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace velmor::strategy_ci {

// Metric path to value, keys in byte order.
using Flattened = std::map<std::string, double, std::less<>>;

// Adds every number of v under its path below prefix (an empty prefix is
// the top). Null, booleans, strings and empty containers add nothing; of two
// values with the same path the one visited later wins.
void flatten_value(const json::Value& v, std::string_view prefix, Flattened& out);

// The paths, in the same naming, of every null in v: the places where the
// engine wrote a non-finite number.
void collect_null_paths(const json::Value& v, std::string_view prefix, std::set<std::string, std::less<>>& out);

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
