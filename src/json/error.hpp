#pragma once
// The JSON layer's error: a reader message and, for errors found while
// reading text, its position (line from 1, column = bytes of that line up
// to and including the byte where the fault was found).
#include <charconv>
#include <cstdint>
#include <string>

namespace velmor::json {

struct Error {
  std::string message;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  bool positioned = false;

  // An error without position (reading a parsed value).
  static Error plain(std::string msg) { return Error{std::move(msg), 0, 0, false}; }

  // "{message} at line {line} column {column}", or the bare message.
  std::string display() const {
    if (!positioned) return message;
    std::string out = message;
    out += " at line ";
    append_decimal(out, line);
    out += " column ";
    append_decimal(out, column);
    return out;
  }
  friend bool operator==(const Error&, const Error&) = default;

 private:
  static void append_decimal(std::string& out, std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
  }
};

}  // namespace velmor::json
