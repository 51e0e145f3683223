#pragma once
// Reading records straight from JSON text, with serde-style messages and
// positions.
//
//   json::Reader r(text);
//   RunRequest req{};
//   if (auto ok = json::read_record(r, req, RUN_REQUEST); !ok) return ok.error();
//   if (auto ok = r.finish(); !ok) return ok.error();   // "trailing characters"
//   ok.error().display()   // "missing field `spec` at line 3 column 1"
//
// Building blocks for a field reader (each reads one value at the reader's
// position and returns the value or the error, already positioned):
//   r.read_f64() / read_i64() / read_u64() / read_u32() / read_bool() /
//   read_string();  r.take_null() (consumes a null: optional fields);
//   read_seq(r, each) ("a sequence");  read_map(r, each) ("a map");
//   read_record(r, out, RECORD) (object or positional array, see fields.hpp);
//   read_unit_variant(r, NAMES) ("buy" or {"buy": null});
//   begin_variant(r, NAMES) + payload + end_variant(r) ({"gt": [...]});
//   read_internally_tagged(r, "type", NAMES, "internally tagged enum Sizing")
//     + read_tagged_fields(r, tagged, out, VARIANT_RECORD);
//   r.read_content() buffers a value (input order, duplicate keys kept) to
//     be tried in several forms; r.error("...") then positions a message at
//     its last byte.
// Positions: a syntax fault at the byte where it was found; a type or value
// fault at the last byte consumed (a scalar's last byte, the opening bracket
// of an array or object, the closing bracket for a missing field or a short
// array, the closing quote of a repeated key).
// Arrays and objects nest at most 127 levels (skipped values included).
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "json/error.hpp"
#include "json/fields.hpp"
#include "json/messages.hpp"
#include "json/number.hpp"
#include "json/value.hpp"
#include "json/value_reader.hpp"

namespace velmor::json {

class Reader {
 public:
  explicit Reader(std::string_view text) noexcept
      : begin_(text.data()), cur_(text.data()), end_(text.data() + text.size()) {}
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // After the document: only white space may follow ("trailing characters").
  std::expected<void, Error> finish();

  // Whether a key or string read lies in the text itself: an unescaped one
  // does and stays valid with it; an escaped one lives in the reader's
  // buffer only until the next read.
  bool in_text(std::string_view s) const noexcept { return s.data() >= begin_ && s.data() + s.size() <= end_; }

  // Errors positioned at the last byte consumed, at the next byte, or after
  // `consumed` bytes of the text.
  Error error(std::string_view message) const;
  Error peek_error(std::string_view message) const;
  Error error_at(std::string_view message, std::size_t consumed) const;
  // Positions an error that has none at the last byte consumed.
  Error position(Error e) const;
  std::size_t consumed() const noexcept { return static_cast<std::size_t>(cur_ - begin_); }
  std::size_t remaining() const noexcept { return static_cast<std::size_t>(end_ - cur_); }

  // Skips white space; the next byte, or "EOF while parsing a value".
  std::expected<char, Error> peek_value();
  // Consumes a null if one stands next ("expected ident" for a misspelt one).
  std::expected<bool, Error> take_null();
  // "invalid type: {}, expected {expected}" for the value standing next:
  // a scalar is consumed (a syntax fault in it is returned instead), an
  // array or object only up to its opening bracket.
  Error invalid_type(std::string_view expected);

  std::expected<double, Error> read_f64();
  std::expected<std::int64_t, Error> read_i64();
  std::expected<std::uint64_t, Error> read_u64();
  std::expected<std::uint32_t, Error> read_u32();
  std::expected<bool, Error> read_bool();  // "a boolean"
  std::expected<std::string, Error> read_string();  // "a string"
  // The same without a copy: valid until the reader reads again.
  std::expected<std::string_view, Error> read_str();
  // Any number with its kind ("invalid type: {}, expected {expected}" else).
  std::expected<Number, Error> read_number(std::string_view expected);

  // Containers, serde style. begin_* consume the opening bracket, which
  // must stand next (peek_value()); next_* return false when the closing
  // bracket stands next (not consumed); end_* consume it.
  std::expected<void, Error> begin_array();
  std::expected<bool, Error> next_element(bool& first);
  std::expected<void, Error> end_array();
  std::expected<void, Error> begin_object();
  // The key, unescaped: valid until the reader reads again.
  std::expected<bool, Error> next_key(bool& first, std::string_view& key);
  std::expected<void, Error> colon();
  std::expected<void, Error> end_object();

  // A whole array whose '[' stands next: each() reads one element and
  // returns expected<void, Error>; the first error ends the walk.
  template <class F>
  std::expected<void, Error> elements(F&& each) {
    if (auto ok = begin_array(); !ok) return ok;
    bool first = true;
    for (;;) {
      auto more = next_element(first);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      if (auto ok = each(); !ok) return ok;
    }
    return end_array();
  }
  // A whole object whose '{' stands next: each(key) is called just after
  // the key, before its colon, and reads the colon and the value itself.
  template <class F>
  std::expected<void, Error> members(F&& each) {
    if (auto ok = begin_object(); !ok) return ok;
    bool first = true;
    for (;;) {
      std::string_view key;
      auto more = next_key(first, key);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      if (auto ok = each(key); !ok) return ok;
    }
    return end_object();
  }

  // The common shape of a market-data record, read in one go: an array of
  // plain numbers, or an object whose keys are keys[0], keys[1], ... in
  // that order (unescaped), each holding a number. Fills out[0, count) and
  // returns count when at least `min` numbers were read; anything else
  // (another shape, a syntax fault, more numbers than keys) reads nothing
  // and returns 0, for the general path to read the value and report its
  // faults. out has room for keys.size() numbers.
  std::size_t try_numbers(std::span<const std::string_view> keys, std::size_t min, Number* out) noexcept;
  // Moves to a position taken before (a consumed() value at the start of a
  // value): to read that value again, or to walk a sound text from offsets
  // found earlier.
  void rewind(std::size_t consumed) noexcept { cur_ = begin_ + consumed; }
  // The text not yet consumed.
  std::string_view rest() const noexcept { return {cur_, remaining()}; }
  // Moves past the next n bytes, which the caller knows to be one complete
  // value (n <= remaining()).
  void pass(std::size_t n) noexcept { cur_ += n; }

  // Moves past the array or object standing next (peek_value()) in text
  // that has been read without fault before: only its strings and
  // brackets are looked at.
  void pass_sound_container() noexcept;
  // Reads and checks one value of any kind and drops it.
  std::expected<void, Error> skip_value();
  // Reads one value into a tree whose objects keep input order and
  // duplicate keys.
  std::expected<Value, Error> read_content();
  // Reads one value into a tree whose objects are sorted with the last of
  // repeated keys kept (what parse() builds).
  std::expected<Value, Error> read_value();

 private:
  void skip_ws() noexcept;
  std::expected<void, Error> ident(std::string_view rest);  // first byte consumed
  std::expected<Number, Error> parse_number();              // at '-' or a digit
  std::expected<std::string_view, Error> parse_str();       // after the opening quote
  std::expected<void, Error> parse_escape();
  std::expected<std::uint32_t, Error> hex4();
  std::expected<void, Error> enter();  // consumes '[' or '{' one level deeper
  std::expected<Value, Error> tree(bool sorted);

  const char* begin_;
  const char* cur_;
  const char* end_;
  int depth_ = 0;
  std::string scratch_;
};

// null never stands for a missing list or record, only for optionals.
inline std::expected<bool, Error> take_null(Reader& r) { return r.take_null(); }

// A JSON array, each element read by each(Reader&); "a sequence" otherwise.
template <class F>
std::expected<void, Error> read_seq(Reader& r, F&& each) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c != '[') return std::unexpected(r.invalid_type("a sequence"));
  return r.elements([&] { return each(r); });
}

// A JSON object, each member read by each(std::string_view key, Reader&)
// (copy the key before reading: it lives until the next read); "a map"
// otherwise. Repeated keys are handed over as they come.
template <class F>
std::expected<void, Error> read_map(Reader& r, F&& each) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c != '{') return std::unexpected(r.invalid_type("a map"));
  return r.members([&](std::string_view key) -> std::expected<void, Error> {
    if (auto ok = r.colon(); !ok) return ok;
    return each(key, r);
  });
}

// A record in object form (unknown keys skipped, "duplicate field",
// "missing field" at the closing brace) or positional array form ("invalid
// length {index of the first missing required field}, expected
// {length_expecting}" at the closing bracket; an element beyond the last
// field is "trailing characters").
template <class T>
std::expected<void, Error> read_record(Reader& r, T& out, const Record<T, Reader>& rec) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  const std::size_t n = rec.fields.size();
  if (*c == '{') {
    std::uint64_t seen = 0;
    auto member = [&](std::string_view key) -> std::expected<void, Error> {
      std::size_t idx = n;
      for (std::size_t i = 0; i < n; ++i) {
        if (rec.fields[i].name == key) {
          idx = i;
          break;
        }
      }
      if (idx == n) {
        if (auto ok = r.colon(); !ok) return ok;
        return r.skip_value();
      }
      const std::uint64_t bit = std::uint64_t{1} << idx;
      if (seen & bit) return std::unexpected(r.error(duplicate_field(rec.fields[idx].name)));
      seen |= bit;
      if (auto ok = r.colon(); !ok) return ok;
      return rec.fields[idx].read(r, out);
    };
    if (auto ok = r.members(member); !ok) return ok;
    for (std::size_t i = 0; i < n; ++i) {
      if (rec.fields[i].presence == Presence::Required && !(seen & (std::uint64_t{1} << i)))
        return std::unexpected(r.error(missing_field(rec.fields[i].name)));
    }
    return {};
  }
  if (*c == '[') {
    if (auto ok = r.begin_array(); !ok) return ok;
    bool first = true;
    for (std::size_t i = 0; i < n; ++i) {
      auto more = r.next_element(first);
      if (!more) return std::unexpected(std::move(more.error()));
      if (*more) {
        if (auto ok = rec.fields[i].read(r, out); !ok) return ok;
      } else if (rec.fields[i].presence == Presence::Required) {
        if (auto ok = r.end_array(); !ok) return ok;
        return std::unexpected(r.error(invalid_length(i, rec.length_expecting)));
      }
    }
    return r.end_array();
  }
  return std::unexpected(r.invalid_type(rec.expecting));
}

// An enumeration without data: a string naming the value, or an object
// whose only key names it and holds null. Returns the index in names.
std::expected<std::size_t, Error> read_unit_variant(Reader& r, std::span<const std::string_view> names);

// An externally tagged enumeration whose variants all carry data: an
// object with one key naming the variant. Consumes up to the key's colon;
// the caller reads the payload, then calls end_variant (a second member is
// "expected value"). A string naming a variant is "invalid type: unit
// variant, expected newtype variant".
std::expected<std::size_t, Error> begin_variant(Reader& r, std::span<const std::string_view> names);
std::expected<void, Error> end_variant(Reader& r);

// An internally tagged value read whole: its tag (a string among names,
// "invalid type: {}, expected variant identifier" otherwise), and its
// content buffered for the variant's fields.
struct Tagged {
  std::size_t variant = 0;
  Value content;          // the whole object (input order) or array (tag first)
  std::size_t end = 0;    // bytes consumed at its last byte
};
std::expected<Tagged, Error> read_internally_tagged(Reader& r, std::string_view tag_key,
                                                    std::span<const std::string_view> names,
                                                    std::string_view expecting);

// The tagged variant's fields from the buffered content; an error is
// positioned at the buffered value's last byte.
template <class T>
std::expected<void, Error> read_tagged_fields(const Reader& r, const Tagged& t, T& out,
                                              const Record<T, const Value>& rec) {
  auto ok = read_variant_fields(t.content, out, rec);
  if (!ok) return std::unexpected(r.error_at(ok.error().message, t.end));
  return {};
}

}  // namespace velmor::json
