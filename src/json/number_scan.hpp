#pragma once
// The JSON number grammar and its value, without building errors: the
// reader turns a fault into its positioned message, a fast path just gives
// up on one.
//
//   const NumberScan s = scan_number(p, end);   // *p is '-' or a digit
//   if (s.fault == NumberFault::None) use(s.number);
//   p = s.stop;                                 // one past the last byte read
#include <cstdint>

#include "json/number.hpp"

namespace velmor::json {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

enum class NumberFault : std::uint8_t {
  None,
  EofValue,         // "EOF while parsing a value" at the last byte read
  EofValuePeek,     // the same at the next byte
  Invalid,          // "invalid number" at the last byte read
  InvalidPeek,      // the same at the next byte
  OutOfRange,       // "number out of range" at the last byte read
};

struct NumberScan {
  Number number;
  const char* stop = nullptr;
  NumberFault fault = NumberFault::None;
};

// p < end and *p is '-' or a digit.
NumberScan scan_number(const char* p, const char* end) noexcept;

}  // namespace velmor::json
