// The text reader's scalars: literals, numbers and strings.
#include <limits>

#include "json/number_scan.hpp"
#include "json/reader.hpp"

namespace velmor::json {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// For example, U+00E9 becomes 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void push_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

// Well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xbf;
    // The lead byte fixes the length and the range of the second byte: E0 needs A0..BF (no
    // overlong forms), ED needs 80..9F (no surrogates), F0 needs 90..BF, F4 needs 80..8F (nothing
    // above U+10FFFF). Leads C0, C1, F5 and above, and bare continuation bytes, fall to the else
    // branch.
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      if (c == 0xe0) lo = 0xa0;
      if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      if (c == 0xf0) lo = 0x90;
      if (c == 0xf4) hi = 0x8f;
    } else {
      return false;
    }
    // A sequence cut short by the end of the string is rejected before its bytes are read.
    if (n - i < len) return false;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c1 < lo || c1 > hi) return false;
    for (std::size_t k = 2; k < len; ++k) {
      const auto ck = static_cast<unsigned char>(s[i + k]);
      if (ck < 0x80 || ck > 0xbf) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

std::expected<void, Error> Reader::ident(std::string_view rest) {
  for (char want : rest) {
    if (cur_ == end_) return std::unexpected(error(syntax::EOF_VALUE));
    // The mismatching byte is consumed too, so error() points at it.
    if (*cur_++ != want) return std::unexpected(error(syntax::EXPECTED_IDENT));
  }
  return {};
}

std::expected<Number, Error> Reader::parse_number() {
  const NumberScan s = scan_number(cur_, end_);
  // cur_ moves to the scan's stop even on a fault, because error() and peek_error() take their
  // positions from it.
  cur_ = s.stop;
  switch (s.fault) {
    case NumberFault::None: return s.number;
    case NumberFault::EofValue: return std::unexpected(error(syntax::EOF_VALUE));
    case NumberFault::EofValuePeek: return std::unexpected(peek_error(syntax::EOF_VALUE));
    case NumberFault::Invalid: return std::unexpected(error(syntax::INVALID_NUMBER));
    case NumberFault::InvalidPeek: return std::unexpected(peek_error(syntax::INVALID_NUMBER));
    case NumberFault::OutOfRange: return std::unexpected(error(syntax::NUMBER_OUT_OF_RANGE));
  }
  return std::unexpected(error(syntax::INVALID_NUMBER));
}

std::expected<std::uint32_t, Error> Reader::hex4() {
  // With fewer than four bytes left, the reader jumps to the end so the EOF message points at the
  // last byte.
  if (end_ - cur_ < 4) {
    cur_ = end_;
    return std::unexpected(error(syntax::EOF_STRING));
  }
  std::uint32_t v = 0;
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    const int h = hex_value(cur_[i]);
    ok &= h >= 0;
    // All four bytes are read before validity is judged, so a bad digit is reported at the fourth
    // byte; h & 0xf keeps v defined meanwhile.
    v = (v << 4) | static_cast<std::uint32_t>(h & 0xf);
  }
  cur_ += 4;
  if (!ok) return std::unexpected(error(syntax::INVALID_ESCAPE));
  return v;
}

// Called with the backslash already consumed; the decoded bytes are appended to scratch_.
std::expected<void, Error> Reader::parse_escape() {
  if (cur_ == end_) return std::unexpected(error(syntax::EOF_STRING));
  const char c = *cur_++;
  switch (c) {
    case '"': scratch_.push_back('"'); return {};
    case '\\': scratch_.push_back('\\'); return {};
    case '/': scratch_.push_back('/'); return {};
    case 'b': scratch_.push_back('\b'); return {};
    case 'f': scratch_.push_back('\f'); return {};
    case 'n': scratch_.push_back('\n'); return {};
    case 'r': scratch_.push_back('\r'); return {};
    case 't': scratch_.push_back('\t'); return {};
    case 'u': break;
    default: return std::unexpected(error(syntax::INVALID_ESCAPE));
  }
  auto n = hex4();
  if (!n) return std::unexpected(std::move(n.error()));
  // A trailing surrogate that comes without a leading one is rejected.
  if (*n >= 0xdc00 && *n <= 0xdfff) return std::unexpected(error(syntax::LONE_LEADING_SURROGATE));
  if (*n < 0xd800 || *n > 0xdbff) {
    push_utf8(scratch_, *n);
    return {};
  }
  // A leading surrogate must be followed by \u and a trailing one.
  for (char want : {'\\', 'u'}) {
    if (cur_ == end_) return std::unexpected(error(syntax::EOF_STRING));
    if (*cur_++ != want) return std::unexpected(error(syntax::UNEXPECTED_END_OF_HEX_ESCAPE));
  }
  auto n2 = hex4();
  if (!n2) return std::unexpected(std::move(n2.error()));
  if (*n2 < 0xdc00 || *n2 > 0xdfff) return std::unexpected(error(syntax::LONE_LEADING_SURROGATE));
  push_utf8(scratch_, (((*n - 0xd800) << 10) | (*n2 - 0xdc00)) + 0x10000);
  return {};
}

// Scans runs of plain bytes. A string without escapes is returned as a view into the text. After
// the first escape, each run is copied into scratch_ and the view points there, valid until
// scratch_ changes. UTF-8 is checked only when some byte was 0x80 or above.
std::expected<std::string_view, Error> Reader::parse_str() {
  const char* run = cur_;
  bool copied = false;
  bool high = false;
  for (;;) {
    while (cur_ != end_) {
      const auto c = static_cast<unsigned char>(*cur_);
      if (c == '"' || c == '\\' || c < 0x20) break;
      high |= c >= 0x80;
      ++cur_;
    }
    if (cur_ == end_) return std::unexpected(error(syntax::EOF_STRING));
    const char c = *cur_;
    if (c == '"') {
      std::string_view s;
      if (copied) {
        scratch_.append(run, cur_);
        s = scratch_;
      } else {
        s = std::string_view(run, static_cast<std::size_t>(cur_ - run));
      }
      ++cur_;
      if (high && !valid_utf8(s)) return std::unexpected(error(syntax::INVALID_UNICODE_CODE_POINT));
      return s;
    }
    if (c == '\\') {
      if (!copied) {
        // scratch_ is cleared only at this string's first escape, so bytes left by an earlier
        // string are dropped before any are added.
        scratch_.clear();
        copied = true;
      }
      scratch_.append(run, cur_);
      ++cur_;
      if (auto ok = parse_escape(); !ok) return std::unexpected(std::move(ok.error()));
      run = cur_;
      continue;
    }
    // The control byte is consumed so the error points at it.
    ++cur_;
    return std::unexpected(error(syntax::CONTROL_CHARACTER));
  }
}

std::expected<Number, Error> Reader::read_number(std::string_view expected) {
  auto c = peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  // A non-number is read past by invalid_type, which reports its kind.
  if (*c != '-' && !is_digit(*c)) return std::unexpected(invalid_type(expected));
  return parse_number();
}

std::expected<double, Error> Reader::read_f64() {
  auto n = read_number("f64");
  if (!n) return std::unexpected(std::move(n.error()));
  return n->to_f64();
}

std::expected<std::int64_t, Error> Reader::read_i64() {
  auto n = read_number("i64");
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->kind) {
    case Number::Kind::Unsigned:
      // Only unsigned values up to INT64_MAX fit; 9223372036854775808 is an invalid value, while a
      // Float is an invalid type.
      if (n->u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::unexpected(error(invalid_value(describe_number(*n), "i64")));
      return static_cast<std::int64_t>(n->u);
    case Number::Kind::Negative: return n->i;
    case Number::Kind::Float: break;
  }
  return std::unexpected(error(json::invalid_type(describe_number(*n), "i64")));
}

namespace {
// An integer in [0, U's maximum] named `name` in messages: a negative or
// larger one is an invalid value, a float an invalid type.
template <class U>
std::expected<U, Error> read_unsigned(Reader& r, std::string_view name) {
  auto n = r.read_number(name);
  if (!n) return std::unexpected(std::move(n.error()));
  switch (n->kind) {
    case Number::Kind::Unsigned:
      if (n->u > std::numeric_limits<U>::max()) return std::unexpected(r.error(invalid_value(describe_number(*n), name)));
      return static_cast<U>(n->u);
    case Number::Kind::Negative: return std::unexpected(r.error(invalid_value(describe_number(*n), name)));
    case Number::Kind::Float: break;
  }
  return std::unexpected(r.error(invalid_type(describe_number(*n), name)));
}
}  // namespace

std::expected<std::uint64_t, Error> Reader::read_u64() { return read_unsigned<std::uint64_t>(*this, "u64"); }
std::expected<std::uint32_t, Error> Reader::read_u32() { return read_unsigned<std::uint32_t>(*this, "u32"); }

std::expected<bool, Error> Reader::read_bool() {
  auto c = peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c == 't' || *c == 'f') {
    ++cur_;
    // "tru" at the end of the text gives the EOF message, and "trUe" gives "expected ident" at the
    // 'U'.
    if (auto ok = ident(*c == 't' ? "rue" : "alse"); !ok) return std::unexpected(std::move(ok.error()));
    return *c == 't';
  }
  return std::unexpected(invalid_type("a boolean"));
}

std::expected<std::string_view, Error> Reader::read_str() {
  auto c = peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c != '"') return std::unexpected(invalid_type("a string"));
  ++cur_;
  return parse_str();
}

std::expected<std::string, Error> Reader::read_string() {
  auto s = read_str();
  if (!s) return std::unexpected(std::move(s.error()));
  // Copied so that the result outlives scratch_ and the reader's next read.
  return std::string(*s);
}

}  // namespace velmor::json
