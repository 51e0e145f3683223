#pragma once
// The JSON layer's error: a reader message and, for errors found while
// reading text, its position.
#include <cstdint>
#include <string>

namespace velmor::json {

struct Error {
  std::string message;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  bool positioned = false;

  // "{message} at line {line} column {column}", or the bare message.
  std::string display() const {
    if (!positioned) return message;
    return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
  }
  friend bool operator==(const Error&, const Error&) = default;
};

}  // namespace velmor::json
