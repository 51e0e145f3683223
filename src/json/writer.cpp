#include "json/writer.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmor::json {
namespace {

// Shortest round-trip digits of a finite |v| and the decimal exponent of
// the first digit: v = 0.d1d2d3... * 10^(exp + 1).
struct Digits {
  char buf[32];
  int len = 0;  // number of significant digits
  int exp = 0;
};

Digits shortest_digits(double v) {
  char raw[40];
  auto r = std::to_chars(raw, raw + sizeof raw, std::fabs(v), std::chars_format::scientific);
  if (r.ec != std::errc{}) {
    std::fputs("json writer: to_chars failed\n", stderr);
    std::abort();
  }
  Digits d;
  const char* p = raw;
  for (; p < r.ptr && *p != 'e'; ++p) {
    if (*p != '.') d.buf[d.len++] = *p;
  }
  // p at 'e'
  int e = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, e);
  d.exp = e;
  return d;
}

// Plain positional notation of the digits; whole numbers get ".0" when
// point_zero is set.
void write_fixed(std::string& out, const Digits& d, bool point_zero) {
  if (d.exp < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exp - 1), '0');
    out.append(d.buf, static_cast<std::size_t>(d.len));
    return;
  }
  const int int_digits = d.exp + 1;
  if (d.len <= int_digits) {
    out.append(d.buf, static_cast<std::size_t>(d.len));
    out.append(static_cast<std::size_t>(int_digits - d.len), '0');
    if (point_zero) out += ".0";
    return;
  }
  out.append(d.buf, static_cast<std::size_t>(int_digits));
  out.push_back('.');
  out.append(d.buf + int_digits, static_cast<std::size_t>(d.len - int_digits));
}

}  // namespace

void write_number(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (std::signbit(v)) out.push_back('-');
  const Digits d = shortest_digits(v);
  if (d.exp >= -5 && d.exp <= 15) {
    write_fixed(out, d, true);
    return;
  }
  out.push_back(d.buf[0]);
  if (d.len > 1) {
    out.push_back('.');
    out.append(d.buf + 1, static_cast<std::size_t>(d.len - 1));
  }
  out.push_back('e');
  out.push_back(d.exp < 0 ? '-' : '+');
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, d.exp < 0 ? -d.exp : d.exp);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::string number_text(double v) {
  std::string out;
  write_number(out, v);
  return out;
}

std::string format_plain_number(double v) {
  if (std::isnan(v)) return "NaN";
  std::string out;
  if (std::signbit(v)) out.push_back('-');
  if (std::isinf(v)) {
    out += "inf";
    return out;
  }
  write_fixed(out, shortest_digits(v), false);
  return out;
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
