#pragma once
// A JSON number as read: it keeps its kind. Integers beyond the 64-bit
// ranges were already turned into the nearest float by the reader.
#include <cstdint>

namespace velmor::json {

struct Number {
  enum class Kind : std::uint8_t { Unsigned, Negative, Float };
  Kind kind = Kind::Unsigned;
  std::uint64_t u = 0;  // Kind::Unsigned
  std::int64_t i = 0;   // Kind::Negative (always below zero)
  double f = 0.0;       // Kind::Float

  static constexpr Number from_unsigned(std::uint64_t v) { return {Kind::Unsigned, v, 0, 0.0}; }
  static constexpr Number from_negative(std::int64_t v) { return {Kind::Negative, 0, v, 0.0}; }
  static constexpr Number from_float(double v) { return {Kind::Float, 0, 0, v}; }

  // The nearest 64-bit float, whatever the kind.
  constexpr double to_f64() const {
    switch (kind) {
      case Kind::Unsigned: return static_cast<double>(u);
      case Kind::Negative: return static_cast<double>(i);
      case Kind::Float: return f;
    }
    return f;
  }
  friend constexpr bool operator==(const Number&, const Number&) = default;
};

}  // namespace velmor::json
