// The text reader's positions, white space and containers.
#include "json/reader.hpp"

#include <algorithm>

namespace velmor::json {

Error Reader::error_at(std::string_view message, std::size_t consumed) const {
  const std::string_view text(begin_, static_cast<std::size_t>(end_ - begin_));
  // peek_error at the end of the text asks for one byte more than exists; clamping points it at
  // the last byte instead.
  consumed = std::min(consumed, text.size());
  const std::size_t nl = text.substr(0, consumed).rfind('\n');
  const std::size_t line_start = nl == std::string_view::npos ? 0 : nl + 1;
  const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(line_start), '\n'));
  return Error{std::string(message), 1 + lines, consumed - line_start, true};
}

Error Reader::error(std::string_view message) const { return error_at(message, consumed()); }

Error Reader::peek_error(std::string_view message) const { return error_at(message, consumed() + 1); }

// An error already positioned keeps its place; otherwise only its message is kept, placed at the
// last byte consumed.
Error Reader::position(Error e) const {
  if (e.positioned) return e;
  return error(e.message);
}

// Only these four bytes are JSON white space; any other byte stops here and is judged by the
// caller.
void Reader::skip_ws() noexcept {
  while (cur_ != end_ && (*cur_ == ' ' || *cur_ == '\n' || *cur_ == '\t' || *cur_ == '\r')) ++cur_;
}

std::expected<void, Error> Reader::finish() {
  skip_ws();
  if (cur_ != end_) return std::unexpected(peek_error(syntax::TRAILING_CHARACTERS));
  return {};
}

std::expected<char, Error> Reader::peek_value() {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_VALUE));
  return *cur_;
}

std::expected<bool, Error> Reader::take_null() {
  skip_ws();
  // White space is consumed either way, but a value other than null is left in place for the
  // caller to read.
  if (cur_ == end_ || *cur_ != 'n') return false;
  ++cur_;
  // "nul" gives the EOF message and "nulx" gives "expected ident", each at the byte where reading
  // stopped.
  if (auto ok = ident("ull"); !ok) return std::unexpected(std::move(ok.error()));
  return true;
}

Error Reader::invalid_type(std::string_view expected) {
  auto c = peek_value();
  if (!c) return std::move(c.error());
  switch (*c) {
    case 'n':
    case 't':
    case 'f': {
      // ident() expects the first letter already consumed.
      ++cur_;
      const std::string_view rest = *c == 'n' ? "ull" : *c == 't' ? "rue" : "alse";
      if (auto ok = ident(rest); !ok) return std::move(ok.error());
      if (*c == 'n') return error(json::invalid_type(DESCRIBE_NULL, expected));
      return error(json::invalid_type(describe_bool(*c == 't'), expected));
    }
    case '"': {
      ++cur_;
      auto s = parse_str();
      if (!s) return std::move(s.error());
      return error(json::invalid_type(describe_string(*s), expected));
    }
    // Containers are not consumed: consumed() + 1 counts the opening bracket so the message points
    // at it.
    case '[': return error_at(json::invalid_type(DESCRIBE_SEQ, expected), consumed() + 1);
    case '{': return error_at(json::invalid_type(DESCRIBE_MAP, expected), consumed() + 1);
    default:
      if (*c == '-' || (*c >= '0' && *c <= '9')) {
        auto n = parse_number();
        if (!n) return std::move(n.error());
        return error(json::invalid_type(describe_number(*n), expected));
      }
      // A byte that starts no value is reported at itself.
      return peek_error(syntax::EXPECTED_VALUE);
  }
}

std::expected<void, Error> Reader::enter() {
  // Checked before the bracket is consumed, so the error points at the bracket; depth_ rises here
  // and falls only in end_array/end_object, so each begin needs its matching end.
  if (depth_ >= MAX_DEPTH) return std::unexpected(peek_error(syntax::RECURSION_LIMIT));
  ++depth_;
  ++cur_;
  return {};
}

std::expected<void, Error> Reader::begin_array() { return enter(); }
std::expected<void, Error> Reader::begin_object() { return enter(); }

// The caller starts with first = true. Only the first element needs no comma; later ones must
// follow a comma. Returning false at ']' leaves it for end_array to consume. For "[1,]" the ']'
// after the comma is reported as a trailing comma.
std::expected<bool, Error> Reader::next_element(bool& first) {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_LIST));
  if (*cur_ == ']') return false;
  if (first) {
    first = false;
    return true;
  }
  if (*cur_ != ',') return std::unexpected(peek_error(syntax::EXPECTED_LIST_COMMA_OR_END));
  ++cur_;
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_VALUE));
  if (*cur_ == ']') return std::unexpected(peek_error(syntax::TRAILING_COMMA));
  return true;
}

// Only a ']' is accepted. A comma means more elements were present: with two fields, "[1,2,3]"
// reports trailing characters at the '3', while "[1,2,]" reports a trailing comma at the ']'.
std::expected<void, Error> Reader::end_array() {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_LIST));
  if (*cur_ == ']') {
    ++cur_;
    --depth_;
    return {};
  }
  if (*cur_ == ',') {
    ++cur_;
    skip_ws();
    if (cur_ != end_ && *cur_ == ']') return std::unexpected(peek_error(syntax::TRAILING_COMMA));
  }
  return std::unexpected(peek_error(syntax::TRAILING_CHARACTERS));
}

// Follows next_element's protocol with '}'. The key may live in scratch_, so it changes on the
// next string read.
std::expected<bool, Error> Reader::next_key(bool& first, std::string_view& key) {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_OBJECT));
  if (*cur_ == '}') return false;
  if (first) {
    first = false;
  } else {
    if (*cur_ != ',') return std::unexpected(peek_error(syntax::EXPECTED_OBJECT_COMMA_OR_END));
    ++cur_;
    skip_ws();
    if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_VALUE));
    if (*cur_ == '}') return std::unexpected(peek_error(syntax::TRAILING_COMMA));
  }
  if (*cur_ != '"') return std::unexpected(peek_error(syntax::KEY_MUST_BE_STRING));
  ++cur_;
  auto s = parse_str();
  if (!s) return std::unexpected(std::move(s.error()));
  key = *s;
  return true;
}

std::expected<void, Error> Reader::colon() {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_OBJECT));
  if (*cur_ != ':') return std::unexpected(peek_error(syntax::EXPECTED_COLON));
  ++cur_;
  return {};
}

std::expected<void, Error> Reader::end_object() {
  skip_ws();
  if (cur_ == end_) return std::unexpected(peek_error(syntax::EOF_OBJECT));
  if (*cur_ == '}') {
    ++cur_;
    --depth_;
    return {};
  }
  // A comma before a byte other than '}' is still reported here as a trailing comma, at the comma
  // itself.
  if (*cur_ == ',') return std::unexpected(peek_error(syntax::TRAILING_COMMA));
  return std::unexpected(peek_error(syntax::TRAILING_CHARACTERS));
}

}  // namespace velmor::json
