/*
 * Builds the reader's error texts. The describe_* functions turn an offending number, string or
 * boolean into a phrase, which invalid_type, invalid_value and the other builders place into a
 * fixed sentence. Integers are written with std::to_chars and floats with write_number. Nothing is
 * kept between calls; each returns a new string.
 */
#include "json/messages.hpp"

#include <charconv>

#include "json/writer.hpp"

namespace velmor::json {
namespace {

template <class Int>
void append_int(std::string& out, Int v) {
  // 24 bytes hold any 64-bit integer in decimal, sign included.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// \u{hex}
void append_unicode_escape(std::string& out, unsigned v) {
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  out += "\\u{";
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
  out.push_back('}');
}

}  // namespace

// The backticked number keeps its kind: a Negative prints through i, so -3 reads integer `-3`.
std::string describe_number(const Number& n) {
  std::string out;
  switch (n.kind) {
    case Number::Kind::Unsigned:
      out = "integer `";
      append_int(out, n.u);
      break;
    case Number::Kind::Negative:
      out = "integer `";
      append_int(out, n.i);
      break;
    case Number::Kind::Float:
      out = "floating point `";
      write_number(out, n.f);
      break;
  }
  out.push_back('`');
  return out;
}

// Debug-style quoting: \" \\ \t \n \r \0, other control characters as
// \u{hex}; everything else unchanged.
std::string describe_string(std::string_view s) {
  std::string out = "string \"";
  // The reservation covers the input plus the prefix and closing quote; escapes may still grow the
  // string.
  out.reserve(s.size() + 10);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      append_unicode_escape(out, c);
      continue;
    }
    // C1 controls U+0080..U+009F, encoded C2 80..C2 9F.
    if (c == 0xc2 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[i + 1]);
      if (d >= 0x80 && d <= 0x9f) {
        append_unicode_escape(out, d);
        ++i;
        continue;
      }
    }
    // Every other byte, invalid UTF-8 included, is copied as it stands.
    out.push_back(static_cast<char>(c));
  }
  out.push_back('"');
  return out;
}

std::string describe_bool(bool b) { return b ? "boolean `true`" : "boolean `false`"; }

namespace {
// "{head}{unexpected}, expected {expected}"
std::string unexpected_expected(const char* head, std::string_view unexpected, std::string_view expected) {
  std::string out = head;
  out += unexpected;
  out += ", expected ";
  out += expected;
  return out;
}
}  // namespace

std::string invalid_type(std::string_view unexpected, std::string_view expected) {
  return unexpected_expected("invalid type: ", unexpected, expected);
}

std::string invalid_value(std::string_view unexpected, std::string_view expected) {
  return unexpected_expected("invalid value: ", unexpected, expected);
}

// invalid_length(2, "struct Candle with 6 elements") gives "invalid length 2, expected struct
// Candle with 6 elements".
std::string invalid_length(std::uint64_t len, std::string_view expected) {
  std::string out = "invalid length ";
  append_int(out, len);
  out += ", expected ";
  out += expected;
  return out;
}

std::string missing_field(std::string_view field) {
  std::string out = "missing field `";
  out += field;
  out.push_back('`');
  return out;
}

std::string duplicate_field(std::string_view field) {
  std::string out = "duplicate field `";
  out += field;
  out.push_back('`');
  return out;
}

std::string one_of(std::span<const std::string_view> names) {
  std::string out;
  auto quoted = [&](std::string_view n) {
    out.push_back('`');
    out += n;
    out.push_back('`');
  };
  // An empty list reaches the last branch and yields just "one of "; unknown_variant checks for
  // empty before calling.
  if (names.size() == 1) {
    quoted(names[0]);
  } else if (names.size() == 2) {
    quoted(names[0]);
    out += " or ";
    quoted(names[1]);
  } else {
    out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) out += ", ";
      quoted(names[i]);
    }
  }
  return out;
}

std::string unknown_variant(std::string_view variant, std::span<const std::string_view> names) {
  std::string out = "unknown variant `";
  out += variant;
  if (names.empty()) {
    out += "`, there are no variants";
    return out;
  }
  out += "`, expected ";
  out += one_of(names);
  return out;
}

std::string elements_in_sequence(std::uint64_t n) {
  // Only 1 takes the singular; 0 gives "0 elements in sequence".
  if (n == 1) return "1 element in sequence";
  std::string out;
  append_int(out, n);
  out += " elements in sequence";
  return out;
}

}  // namespace velmor::json
