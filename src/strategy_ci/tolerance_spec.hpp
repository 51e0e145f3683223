#pragma once
// A test's per-metric tolerances, read from the parsed command and written
// back by the bless response.
//
//   auto map = read_tolerances(value);   // {"metrics.sharpe": {"kind":"abs","value":0.01}}
//   write_tolerances(out, *map);         // keys in byte order
#include <cstdint>
#include <expected>
#include <string>
#include <utility>
#include <vector>

#include "json/error.hpp"
#include "json/value.hpp"

namespace velmor::strategy_ci {

struct Tolerance {
  enum class Kind : std::uint8_t { Abs, Rel };
  Kind kind = Kind::Abs;
  double value = 0.0;

  // Object {"kind":..., "value":...} or array ["abs", 0.01].
  static std::expected<Tolerance, json::Error> from_value(const json::Value& v);
  // {"kind":"abs","value":0.01}
  void write_json(std::string& out) const;
  friend bool operator==(const Tolerance&, const Tolerance&) = default;
};

// Metric path or pattern to tolerance, keys unique and in byte order.
using ToleranceMap = std::vector<std::pair<std::string, Tolerance>>;

std::expected<ToleranceMap, json::Error> read_tolerances(const json::Value& v);
void write_tolerances(std::string& out, const ToleranceMap& map);

}  // namespace velmor::strategy_ci
