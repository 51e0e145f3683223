#pragma once
// A property check of a strategy test: an assertion about a run result that
// does not depend on the blessed expectation.
//
//   auto p = Property::from_value(value);  // {"kind":"sharpe_ge","value":1} or ["sharpe_ge", 1]
//   p->write_json(out);                    // {"kind":"sharpe_ge","value":1.0}
#include <cstdint>
#include <expected>
#include <string>

#include "json/error.hpp"
#include "json/value.hpp"

namespace velmor::strategy_ci {

struct Property {
  enum class Kind : std::uint8_t {
    NoNaN,
    MonotoneEquity,
    MaxDrawdownLe,
    MinTradesGe,
    SharpeGe,
    PnlGe,
    FieldInRange,
  };
  Kind kind = Kind::NoNaN;
  double value = 0.0;  // the threshold kinds
  std::string field;   // FieldInRange
  double min = 0.0;    // FieldInRange
  double max = 0.0;    // FieldInRange

  static std::expected<Property, json::Error> from_value(const json::Value& v);
  // Appends the object form, "kind" first, then the kind's fields.
  void write_json(std::string& out) const;
  friend bool operator==(const Property&, const Property&) = default;
};

}  // namespace velmor::strategy_ci
