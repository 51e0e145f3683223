#include "json/writer.hpp"

#include <dragonbox/dragonbox.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmor::json {
namespace {

// Shortest round-trip digits of a finite |v| and the decimal exponent of
// the first digit: v = 0.d1d2d3... * 10^(exp + 1). The digits are the
// first byte of raw and the bytes after its point.
struct Digits {
  char raw[40];
  int len = 0;  // number of significant digits
  int exp = 0;
  char first() const { return raw[0]; }
  // The digits after the first n (n >= 1).
  const char* after(int n) const { return raw + 1 + n; }
};

// Dragonbox gives the shortest significand and its exponent directly (the
// same digits as std::to_chars, several times faster); the significand's
// decimal text is then split after its first digit.
Digits shortest_digits(double v) {
  Digits d;
  if (v == 0.0) {
    d.raw[0] = '0';
    d.len = 1;
    return d;
  }
  const auto dec = jkj::dragonbox::to_decimal(v, jkj::dragonbox::policy::sign::ignore);
  char buf[24] = {};
  const auto r = std::to_chars(buf, buf + sizeof buf, dec.significand);
  const int n = static_cast<int>(r.ptr - buf);
  d.raw[0] = buf[0];
  d.raw[1] = '.';
  std::memcpy(d.raw + 2, buf + 1, static_cast<std::size_t>(n - 1));
  d.len = n;
  d.exp = dec.exponent + n - 1;
  return d;
}

char* put(char* p, const char* s, std::size_t n) {
  std::memcpy(p, s, n);
  return p + n;
}

char* put_zeros(char* p, int n) {
  std::memset(p, '0', static_cast<std::size_t>(n));
  return p + n;
}

// Longest plain text of a double: "-0.", 323 zeros and 17 digits, or 309
// integer digits.
constexpr std::size_t PLAIN_MAX = 352;

// Plain positional notation of the digits at p (room for PLAIN_MAX bytes);
// whole numbers get ".0" when point_zero is set.
char* put_fixed(char* p, const Digits& d, bool point_zero) {
  if (d.exp < 0) {
    p = put(p, "0.", 2);
    p = put_zeros(p, -d.exp - 1);
    *p++ = d.first();
    return put(p, d.after(1), static_cast<std::size_t>(d.len - 1));
  }
  const int int_digits = d.exp + 1;
  *p++ = d.first();
  if (d.len <= int_digits) {
    p = put(p, d.after(1), static_cast<std::size_t>(d.len - 1));
    p = put_zeros(p, int_digits - d.len);
    if (point_zero) p = put(p, ".0", 2);
    return p;
  }
  p = put(p, d.after(1), static_cast<std::size_t>(int_digits - 1));
  *p++ = '.';
  return put(p, d.after(int_digits), static_cast<std::size_t>(d.len - int_digits));
}

}  // namespace

char* write_number(char* p, double v) {
  if (!std::isfinite(v)) return put(p, "null", 4);
  if (std::signbit(v)) *p++ = '-';
  const Digits d = shortest_digits(v);
  if (d.exp >= -5 && d.exp <= 15) return put_fixed(p, d, true);
  *p++ = d.first();
  if (d.len > 1) {
    *p++ = '.';
    p = put(p, d.after(1), static_cast<std::size_t>(d.len - 1));
  }
  *p++ = 'e';
  *p++ = d.exp < 0 ? '-' : '+';
  return std::to_chars(p, p + 4, d.exp < 0 ? -d.exp : d.exp).ptr;
}

void write_number(std::string& out, double v) {
  char buf[NUMBER_MAX];
  out.append(buf, write_number(buf, v));
}

std::string number_text(double v) {
  std::string out;
  write_number(out, v);
  return out;
}

std::string format_plain_number(double v) {
  if (std::isnan(v)) return "NaN";
  char buf[PLAIN_MAX];
  char* p = buf;
  if (std::signbit(v)) *p++ = '-';
  if (std::isinf(v)) return std::string(buf, put(p, "inf", 3));
  return std::string(buf, put_fixed(p, shortest_digits(v), false));
}

void write_u64(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void write_i64(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void write_bool(std::string& out, bool v) { out += v ? "true" : "false"; }

void write_null(std::string& out) { out += "null"; }

void write_string(std::string& out, std::string_view s) {
  static constexpr char HEX[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;  // start of the bytes not yet copied
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case 0x08: out += "\\b"; break;
      case 0x09: out += "\\t"; break;
      case 0x0a: out += "\\n"; break;
      case 0x0c: out += "\\f"; break;
      case 0x0d: out += "\\r"; break;
      default:
        out += "\\u00";
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 0xf]);
    }
  }
  out.append(s.data() + run, s.size() - run);
  out.push_back('"');
}

void write_value(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Kind::Null: write_null(out); return;
    case Kind::Bool: write_bool(out, v.as_bool()); return;
    case Kind::Unsigned: write_u64(out, v.as_unsigned()); return;
    case Kind::Negative: write_i64(out, v.as_negative()); return;
    case Kind::Float: write_number(out, v.as_float()); return;
    case Kind::String: write_string(out, v.as_string()); return;
    case Kind::Array: {
      ArrayWriter a(out);
      for (const Value& e : v.as_array()) write_value(a.next(), e);
      a.close();
      return;
    }
    case Kind::Object: {
      ObjectWriter o(out);
      for (const Member& m : v.as_object()) write_value(o.key(m.first), m.second);
      o.close();
      return;
    }
  }
}

std::string to_json(const Value& v) {
  std::string out;
  write_value(out, v);
  return out;
}

}  // namespace velmor::json
