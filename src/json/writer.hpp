#pragma once
// Compact JSON output.
//
//   std::string out;
//   json::ObjectWriter o(out);              // writes '{'
//   json::write_i64(o.key("time"), 60);     // ',' as needed, "time":
//   json::write_number(o.key("equity"), x); // 1.0, 0.00001, 1e+16, null for NaN
//   o.close();                              // writes '}'
//
//   json::write_value(out, value);          // keys in byte order as stored
//
// Numbers: shortest round-trip digits; fixed notation when the decimal
// exponent of the first digit lies in -5..15 (whole numbers end in ".0"),
// otherwise d.ddde+X / d.ddde-X; NaN and infinities are written null.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace velmor::json {

void write_number(std::string& out, double v);
// The longest text write_number gives ("-1.2345678901234567e-308" and the
// like, or 25 bytes of fixed notation).
inline constexpr std::size_t NUMBER_MAX = 32;
// The same text at out, which has room for NUMBER_MAX bytes; returns its
// end. For callers that build a whole line in a buffer before appending.
char* write_number(char* out, double v);
void write_u64(std::string& out, std::uint64_t v);
void write_i64(std::string& out, std::int64_t v);
void write_bool(std::string& out, bool v);
void write_null(std::string& out);
// Quotes and escapes: \" \\ \b \t \n \f \r, other bytes below 0x20 as \u00xx,
// every other byte unchanged.
void write_string(std::string& out, std::string_view s);
// A value with its number kinds (integers as integers).
void write_value(std::string& out, const Value& v);
std::string to_json(const Value& v);

// The JSON number text of v as a new string ("1.0", "1e+16", "null").
std::string number_text(double v);

// Shortest round-trip digits in plain positional notation, never an
// exponent and no point on whole numbers: 2.5 -> "2.5", 3.0 -> "3",
// -0.0 -> "-0", 1e300 -> "1" and 300 zeros, 5e-324 -> "0.000...05".
std::string format_plain_number(double v);

// Writes an object member by member, handling the commas.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_.push_back('{'); }
  // Writes the separator and "key": and returns the text to write the value to.
  std::string& key(std::string_view k) {
    if (!first_) out_.push_back(',');
    first_ = false;
    write_string(out_, k);
    out_.push_back(':');
    return out_;
  }
  void close() { out_.push_back('}'); }

 private:
  std::string& out_;
  bool first_ = true;
};

// Writes an array element by element, handling the commas.
class ArrayWriter {
 public:
  explicit ArrayWriter(std::string& out) : out_(out) { out_.push_back('['); }
  std::string& next() {
    if (!first_) out_.push_back(',');
    first_ = false;
    return out_;
  }
  void close() { out_.push_back(']'); }

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace velmor::json
