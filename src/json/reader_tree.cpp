// Reading whole values: skipping, buffering and building trees.
#include <algorithm>

#include "json/reader.hpp"

namespace velmor::json {

// Recursion is bounded by the nesting limit.
std::expected<void, Error> Reader::skip_value() {
  auto c = peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  switch (*c) {
    case 'n': ++cur_; return ident("ull");
    case 't': ++cur_; return ident("rue");
    case 'f': ++cur_; return ident("alse");
    case '"': {
      ++cur_;
      auto s = parse_str();
      if (!s) return std::unexpected(std::move(s.error()));
      return {};
    }
    case '[': return elements([&] { return skip_value(); });
    case '{':
      return members([&](std::string_view) -> std::expected<void, Error> {
        if (auto ok = colon(); !ok) return ok;
        return skip_value();
      });
    default:
      if (*c == '-' || (*c >= '0' && *c <= '9')) {
        auto n = parse_number();
        if (!n) return std::unexpected(std::move(n.error()));
        return {};
      }
      return std::unexpected(peek_error(syntax::EXPECTED_VALUE));
  }
}

namespace {
// Byte order of keys; of repeated keys the last one stays.
void sort_members(Object& o) {
  const auto less = [](const Member& a, const Member& b) { return a.first < b.first; };
  if (std::is_sorted(o.begin(), o.end(), less) &&
      std::adjacent_find(o.begin(), o.end(), [](const Member& a, const Member& b) { return a.first == b.first; }) ==
          o.end())
    return;
  std::stable_sort(o.begin(), o.end(), less);
  std::size_t out = 0;
  for (std::size_t i = 0; i < o.size(); ++i) {
    if (i + 1 < o.size() && o[i + 1].first == o[i].first) continue;
    if (out != i) o[out] = std::move(o[i]);
    ++out;
  }
  o.resize(out);
}
}  // namespace

std::expected<Value, Error> Reader::tree(bool sorted) {
  auto c = peek_value();
  if (!c) return std::unexpected(std::move(c.error()));
  switch (*c) {
    case 'n':
      ++cur_;
      if (auto ok = ident("ull"); !ok) return std::unexpected(std::move(ok.error()));
      return Value();
    case 't':
    case 'f': {
      ++cur_;
      if (auto ok = ident(*c == 't' ? "rue" : "alse"); !ok) return std::unexpected(std::move(ok.error()));
      return Value(*c == 't');
    }
    case '"': {
      ++cur_;
      auto s = parse_str();
      if (!s) return std::unexpected(std::move(s.error()));
      return Value(*s);
    }
    case '[': {
      Array a;
      auto ok = elements([&]() -> std::expected<void, Error> {
        auto e = tree(sorted);
        if (!e) return std::unexpected(std::move(e.error()));
        a.push_back(std::move(*e));
        return {};
      });
      if (!ok) return std::unexpected(std::move(ok.error()));
      return Value(std::move(a));
    }
    case '{': {
      Object o;
      auto ok = members([&](std::string_view key) -> std::expected<void, Error> {
        std::string k(key);
        if (auto got = colon(); !got) return got;
        auto e = tree(sorted);
        if (!e) return std::unexpected(std::move(e.error()));
        o.emplace_back(std::move(k), std::move(*e));
        return {};
      });
      if (!ok) return std::unexpected(std::move(ok.error()));
      if (sorted) sort_members(o);
      return Value(std::move(o));
    }
    default:
      if (*c == '-' || (*c >= '0' && *c <= '9')) {
        auto n = parse_number();
        if (!n) return std::unexpected(std::move(n.error()));
        return Value(*n);
      }
      return std::unexpected(peek_error(syntax::EXPECTED_VALUE));
  }
}

std::expected<Value, Error> Reader::read_content() { return tree(false); }
std::expected<Value, Error> Reader::read_value() { return tree(true); }

}  // namespace velmor::json
