// Enumerations read from text: unit, externally and internally tagged.
#include "json/reader.hpp"

namespace velmor::json {
namespace {

std::size_t find_name(std::span<const std::string_view> names, std::string_view s) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == s) return i;
  return names.size();
}

}  // namespace

std::expected<std::size_t, Error> read_unit_variant(Reader& r, std::span<const std::string_view> names) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c == '"') {
    auto s = r.read_str();
    if (!s) return std::unexpected(std::move(s.error()));
    const std::size_t idx = find_name(names, *s);
    if (idx == names.size()) return std::unexpected(r.error(unknown_variant(*s, names)));
    return idx;
  }
  if (*c != '{') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  auto idx = begin_variant(r, names);
  if (!idx) return idx;
  auto null = r.take_null();
  if (!null) return std::unexpected(std::move(null.error()));
  if (!*null) return std::unexpected(r.invalid_type("unit"));
  if (auto ok = end_variant(r); !ok) return std::unexpected(std::move(ok.error()));
  return idx;
}

std::expected<std::size_t, Error> begin_variant(Reader& r, std::span<const std::string_view> names) {
  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  if (*c == '"') {
    auto s = r.read_str();
    if (!s) return std::unexpected(std::move(s.error()));
    if (find_name(names, *s) == names.size()) return std::unexpected(r.error(unknown_variant(*s, names)));
    return std::unexpected(r.error(invalid_type("unit variant", "newtype variant")));
  }
  if (*c != '{') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  if (auto ok = r.begin_object(); !ok) return std::unexpected(std::move(ok.error()));
  auto k = r.peek_value();
  if (!k) return std::unexpected(std::move(k.error()));
  if (*k == '}') return std::unexpected(r.peek_error(syntax::EXPECTED_VALUE));
  if (*k != '"') return std::unexpected(r.peek_error(syntax::KEY_MUST_BE_STRING));
  auto key = r.read_str();
  if (!key) return std::unexpected(std::move(key.error()));
  const std::size_t idx = find_name(names, *key);
  if (idx == names.size()) return std::unexpected(r.error(unknown_variant(*key, names)));
  if (auto ok = r.colon(); !ok) return std::unexpected(std::move(ok.error()));
  return idx;
}

std::expected<void, Error> end_variant(Reader& r) {
  // The one member must be followed by the closing brace.
  auto c = r.peek_value();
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
    auto s = r.read_str();
    if (!s) return std::unexpected(std::move(s.error()));
    const std::size_t idx = find_name(names, *s);
    if (idx == names.size()) return std::unexpected(r.error(unknown_variant(*s, names)));
    return idx;
  };

  auto c = r.peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  Tagged t;
  if (*c == '{') {
    if (auto ok = r.begin_object(); !ok) return std::unexpected(std::move(ok.error()));
    Object entries;
    bool have_tag = false;
    bool first = true;
    for (;;) {
      std::string_view key;
      auto more = r.next_key(first, key);
      if (!more) return std::unexpected(std::move(more.error()));
      if (!*more) break;
      if (key == tag_key) {
        if (have_tag) return std::unexpected(r.error(duplicate_field(tag_key)));
        if (auto ok = r.colon(); !ok) return std::unexpected(std::move(ok.error()));
        auto idx = read_tag();
        if (!idx) return std::unexpected(std::move(idx.error()));
        t.variant = *idx;
        have_tag = true;
        continue;
      }
      std::string k(key);
      if (auto ok = r.colon(); !ok) return std::unexpected(std::move(ok.error()));
      auto v = r.read_content();
      if (!v) return std::unexpected(std::move(v.error()));
      entries.emplace_back(std::move(k), std::move(*v));
    }
    if (auto ok = r.end_object(); !ok) return std::unexpected(std::move(ok.error()));
    if (!have_tag) return std::unexpected(r.error(missing_field(tag_key)));
    t.content = Value(std::move(entries));
    t.end = r.consumed();
    return t;
  }
  if (*c == '[') {
    if (auto ok = r.begin_array(); !ok) return std::unexpected(std::move(ok.error()));
    bool first = true;
    auto more = r.next_element(first);
    if (!more) return std::unexpected(std::move(more.error()));
    if (!*more) {
      if (auto ok = r.end_array(); !ok) return std::unexpected(std::move(ok.error()));
      return std::unexpected(r.error(missing_field(tag_key)));
    }
    auto idx = read_tag();
    if (!idx) return std::unexpected(std::move(idx.error()));
    t.variant = *idx;
    Array elements;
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
  return std::unexpected(r.invalid_type(expecting));
}

}  // namespace velmor::json
