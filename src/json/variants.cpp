// Enumerations read from text: unit, externally and internally tagged.
#include "json/reader.hpp"

namespace velmor::json {
namespace {

// A string naming one of names (its opening quote next): its index, or
// "unknown variant" positioned at the closing quote.
std::expected<std::size_t, Error> read_name(Reader& r, std::span<const std::string_view> names) {
  // read_str consumes the whole quoted string, so the error for an unknown name is made after it.
  auto s = r.read_str();
  if (!s) return std::unexpected(std::move(s.error()));
  const std::size_t idx = find_name(names, *s);
  if (idx == names.size()) return std::unexpected(r.error(unknown_variant(*s, names)));
  return idx;
}

}  // namespace

// Accepts either "Name" or {"Name": null}. For the object form, begin_variant consumes the brace,
// key and colon, take_null reads the payload, and end_variant requires the closing brace.
std::expected<std::size_t, Error> read_unit_variant(Reader& r, std::span<const std::string_view> names) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c == '"') return read_name(r, names);
  // Any other first byte is reported as a missing value at that byte, not as a wrong type.
  if (*c != '{') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  auto idx = begin_variant(r, names);
  if (!idx) return idx;
  auto null = r.take_null();
  if (!null) return std::unexpected(std::move(null.error()));
  // A value that is present but not null is rejected with the expected kind "unit".
  if (!*null) return std::unexpected(r.invalid_type("unit"));
  if (auto ok = end_variant(r); !ok) return std::unexpected(std::move(ok.error()));
  return idx;
}

// On success the reader stands just after the colon, so the caller reads the payload itself and
// must then call end_variant.
std::expected<std::size_t, Error> begin_variant(Reader& r, std::span<const std::string_view> names) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c == '"') {
    if (auto idx = read_name(r, names); !idx) return idx;
    // A bare string has no payload. The name is still checked first, so an unknown name wins over
    // the unit-variant error.
    return std::unexpected(r.error(invalid_type("unit variant", "newtype variant")));
  }
  if (*c != '{') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  if (auto ok = r.begin_object(); !ok) return std::unexpected(std::move(ok.error()));
  auto k = r.peek_value();
  if (!k) return std::unexpected(std::move(k.error()));
  // An empty object is reported as a missing value at '}'. A key that does not start with a quote
  // gives KEY_MUST_BE_STRING.
  if (*k == '}') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  if (*k != '"') return std::unexpected(r.peek_error(syntax::KEY_MUST_BE_STRING));
  auto idx = read_name(r, names);
  if (!idx) return idx;
  if (auto ok = r.colon(); !ok) return std::unexpected(std::move(ok.error()));
  return idx;
}

std::expected<void, Error> end_variant(Reader& r) {
  // The one member must be followed by the closing brace.
  auto c = r.peek_value();
  // A failed peek here, such as input ending inside the object, is reported as EOF_OBJECT. A
  // second member is reported as a missing value at its comma.
  if (!c) return std::unexpected(r.peek_error(syntax::EOF_OBJECT));
  if (*c != '}') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  return r.end_object();
}

std::expected<Tagged, Error> read_internally_tagged(Reader& r, std::string_view tag_key,
                                                    std::span<const std::string_view> names,
                                                    std::string_view expecting) {
  auto read_tag = [&]() -> std::expected<std::size_t, Error> {
    auto c = r.peek_value();
    if (!c) return std::unexpected(std::move(c.error()));
    if (*c != '"') return std::unexpected(r.invalid_type("variant identifier"));
    return read_name(r, names);
  };

  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  Tagged t;
  if (*c == '{') {
    Object entries;
    bool have_tag = false;
    auto ok = r.members([&](std::string_view key) -> std::expected<void, Error> {
      if (key == tag_key) {
        // A second tag key fails at that key. The first tag's name is checked as soon as it is
        // read.
        if (have_tag) return std::unexpected(r.error(duplicate_field(tag_key)));
        if (auto got = r.colon(); !got) return got;
        auto idx = read_tag();
        if (!idx) return std::unexpected(std::move(idx.error()));
        t.variant = *idx;
        have_tag = true;
        return {};
      }
      // Members other than the tag keep input order and repeats, which value_record then reports
      // as duplicate fields.
      std::string k(key);
      if (auto got = r.colon(); !got) return got;
      auto v = r.read_content();
      if (!v) return std::unexpected(std::move(v.error()));
      entries.emplace_back(std::move(k), std::move(*v));
      return {};
    });
    if (!ok) return std::unexpected(std::move(ok.error()));
    // A missing tag is detected only after the whole object has been consumed.
    if (!have_tag) return std::unexpected(r.error(missing_field(tag_key)));
    t.content = Value(std::move(entries));
    t.end = r.consumed();
    return t;
  }
  if (*c == '[') {
    if (auto ok = r.begin_array(); !ok) return std::unexpected(std::move(ok.error()));
    bool first = true;
    // An empty array is closed first, so the missing-tag error comes after the closing bracket.
    auto more = r.next_element(first);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) {
      if (auto ok = r.end_array(); !ok) return std::unexpected(std::move(ok.error()));
      return std::unexpected(r.error(missing_field(tag_key)));
    }
    // Only the first element can be the tag; later string elements are ordinary content.
    auto idx = read_tag();
    if (!idx) return std::unexpected(std::move(idx.error()));
    t.variant = *idx;
    Array elements;
    // The placeholder keeps indices aligned: read_variant_fields starts at element 1, which is the
    // first element after the tag.
    elements.emplace_back();  // the tag's place
    for (;;) {
      more = r.next_element(first);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      auto v = r.read_content();
      if (!v) return std::unexpected(std::move(v.error()));
      elements.push_back(std::move(*v));
    }
    if (auto ok = r.end_array(); !ok) return std::unexpected(std::move(ok.error()));
    t.content = Value(std::move(elements));
    t.end = r.consumed();
    return t;
  }
  // Kinds other than object and array are rejected with the caller's expecting text.
  return std::unexpected(r.invalid_type(expecting));
}

}  // namespace velmor::json
