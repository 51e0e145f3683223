#include "strategy_ci/result_diff.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "json/reader.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

// A key that keeps every flattened path one leaf's own.
bool plain_key(std::string_view key) { return !key.empty() && key.find_first_of(".[]") == std::string_view::npos; }

enum class Shape : std::uint8_t { None, Number, Object, Array, Other };

// The expected document as a parsed tree (objects sorted, keys unique).
class TreeSide {
 public:
  using Handle = const json::Value*;
  static constexpr Handle NONE = nullptr;

  static Shape shape(Handle h) {
    if (h == nullptr) return Shape::None;
    if (h->is_number()) return Shape::Number;
    if (h->is_object()) return Shape::Object;
    if (h->is_array()) return Shape::Array;
    return Shape::Other;
  }
  static bool number(Handle h, double& out) {
    out = h->to_f64();
    return true;
  }
  static bool members(Handle h, std::vector<std::pair<std::string_view, Handle>>& out) {
    out.clear();
    for (const json::Member& m : h->as_object()) out.emplace_back(m.first, &m.second);
    return true;
  }
  static bool elements(Handle h, std::vector<Handle>& out) {
    out.clear();
    for (const json::Value& e : h->as_array()) out.push_back(&e);
    return true;
  }
};

// The expected document as text already checked by the command's reader:
// a handle is the offset of a value's first byte. An object's members are
// put in byte order of their keys with the last of a repeated key kept, as
// a parsed object has them; an escaped key gives up.
class TextSide {
 public:
  using Handle = std::size_t;
  static constexpr Handle NONE = static_cast<std::size_t>(-1);

  explicit TextSide(std::string_view text) : text_(text) {}

  Shape shape(Handle h) const {
    if (h == NONE) return Shape::None;
    const char c = text_[h];
    if (c == '{') return Shape::Object;
    if (c == '[') return Shape::Array;
    if (c == '-' || (c >= '0' && c <= '9')) return Shape::Number;
    return Shape::Other;
  }
  bool number(Handle h, double& out) const {
    json::Reader r(text_);
    r.rewind(h);
    auto n = r.read_number("a number");
    if (!n) return false;
    out = n->to_f64();
    return true;
  }
  bool members(Handle h, std::vector<std::pair<std::string_view, Handle>>& out) const {
    out.clear();
    json::Reader r(text_);
    r.rewind(h);
    auto ok = r.members([&](std::string_view key) -> std::expected<void, json::Error> {
      if (!r.in_text(key))
        return std::unexpected(json::Error::plain("escaped"));
      if (auto colon = r.colon(); !colon) return colon;
      if (auto c = r.peek_value(); !c) return std::unexpected(std::move(c.error()));
      out.emplace_back(key, r.consumed());
      return r.skip_value();
    });
    if (!ok) return false;
    const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (!std::ranges::is_sorted(out, by_key)) std::ranges::stable_sort(out, by_key);
    // Of a repeated key the last stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (i + 1 < out.size() && out[i + 1].first == out[i].first) continue;
      out[kept++] = out[i];
    }
    out.resize(kept);
    return true;
  }
  bool elements(Handle h, std::vector<Handle>& out) const {
    out.clear();
    json::Reader r(text_);
    r.rewind(h);
    auto ok = r.elements([&]() -> std::expected<void, json::Error> {
      if (auto c = r.peek_value(); !c) return std::unexpected(std::move(c.error()));
      out.push_back(r.consumed());
      return r.skip_value();
    });
    return ok.has_value();
  }

 private:
  std::string_view text_;
};

template <class Side>
class TextDiff {
  using Handle = typename Side::Handle;
  using Members = std::vector<std::pair<std::string_view, Handle>>;

 public:
  TextDiff(const Side& side, std::string_view text, const ToleranceMap& tolerances)
      : side_(side), text_(text), index_(tolerances) {}

  bool run(Handle expected) {
    json::Reader r(text_);
    if (!walk(expected, r, 0) || !r.finish()) return false;
    std::ranges::sort(diff_, [](const DiffEntry& a, const DiffEntry& b) { return a.field < b.field; });
    return true;
  }
  std::vector<DiffEntry>& diff() { return diff_; }

 private:
  void push_key(std::string_view key) {
    if (!path_.empty()) path_.push_back('.');
    path_.append(key);
  }
  void push_index(std::size_t i) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, i);
    path_.push_back('[');
    path_.append(buf, r.ptr);
    path_.push_back(']');
  }
  template <class T>
  static std::vector<T>& at_depth(std::vector<std::vector<T>>& v, std::size_t depth) {
    if (v.size() <= depth) v.resize(depth + 1);
    return v[depth];
  }

  // Every number of an expected value that the text lacks.
  bool missing(Handle v, std::size_t depth) {
    const std::size_t mark = path_.size();
    switch (side_.shape(v)) {
      case Shape::Number: {
        double d = 0;
        if (!side_.number(v, d)) return false;
        diff_.push_back({path_, round8(d), std::nullopt, false, DiffKind::Missing});
        return true;
      }
      case Shape::Array: {
        if (!side_.elements(v, at_depth(missing_elements_, depth))) return false;
        for (std::size_t i = 0; i < missing_elements_[depth].size(); ++i) {
          push_index(i);
          if (!missing(missing_elements_[depth][i], depth + 1)) return false;
          path_.resize(mark);
        }
        return true;
      }
      case Shape::Object: {
        if (!side_.members(v, at_depth(missing_members_, depth))) return false;
        for (std::size_t i = 0; i < missing_members_[depth].size(); ++i) {
          const auto [key, child] = missing_members_[depth][i];
          if (!plain_key(key)) return false;
          push_key(key);
          if (!missing(child, depth + 1)) return false;
          path_.resize(mark);
        }
        return true;
      }
      case Shape::None:
      case Shape::Other: return true;
    }
    return true;
  }

  // The text's value standing next against the expected one (none: every
  // number of the text is extra). The reader bounds the recursion.
  bool walk(Handle want, json::Reader& r, std::size_t depth) {
    auto c = r.peek_value();
    if (!c) return false;
    const std::size_t mark = path_.size();
    const Shape shape = side_.shape(want);
    switch (*c) {
      case '{': {
        Members& members = at_depth(members_, depth);
        members.clear();
        if (shape == Shape::Object) {
          if (!side_.members(want, members)) return false;
        } else if (!missing(want, 0)) {
          return false;
        }
        if (!r.begin_object()) return false;
        at_depth(keys_, depth).clear();
        at_depth(matched_, depth).assign(members.size(), false);
        bool first = true;
        for (;;) {
          std::string_view key;
          auto more = r.next_key(first, key);
          if (!more) return false;
          if (!*more) break;
          // The key must stand in the text to be kept for the repeat check.
          if (!r.in_text(key)) return false;
          if (!plain_key(key)) return false;
          auto& seen = keys_[depth];
          if (std::ranges::find(seen, key) != seen.end()) return false;
          seen.push_back(key);
          Handle next = Side::NONE;
          const Members& m = members_[depth];
          auto it = std::ranges::lower_bound(m, key, {}, [](const auto& e) { return e.first; });
          if (it != m.end() && it->first == key) {
            next = it->second;
            matched_[depth][static_cast<std::size_t>(it - m.begin())] = true;
          }
          push_key(key);
          if (!r.colon() || !walk(next, r, depth + 1)) return false;
          path_.resize(mark);
        }
        if (!r.end_object()) return false;
        for (std::size_t i = 0; i < members_[depth].size(); ++i) {
          if (matched_[depth][i]) continue;
          const auto [key, child] = members_[depth][i];
          if (!plain_key(key)) return false;
          push_key(key);
          if (!missing(child, 0)) return false;
          path_.resize(mark);
        }
        return true;
      }
      case '[': {
        std::vector<Handle>& elements = at_depth(elements_, depth);
        elements.clear();
        if (shape == Shape::Array) {
          if (!side_.elements(want, elements)) return false;
        } else if (!missing(want, 0)) {
          return false;
        }
        if (!r.begin_array()) return false;
        bool first = true;
        std::size_t i = 0;
        for (;; ++i) {
          auto more = r.next_element(first);
          if (!more) return false;
          if (!*more) break;
          push_index(i);
          const Handle next = i < elements_[depth].size() ? elements_[depth][i] : Side::NONE;
          if (!walk(next, r, depth + 1)) return false;
          path_.resize(mark);
        }
        if (!r.end_array()) return false;
        for (; i < elements_[depth].size(); ++i) {
          push_index(i);
          if (!missing(elements_[depth][i], 0)) return false;
          path_.resize(mark);
        }
        return true;
      }
      case 'n': {
        auto taken = r.take_null();
        if (!taken || !*taken) return false;
        return missing(want, 0);
      }
      case 't':
      case 'f':
        if (!r.read_bool()) return false;
        return missing(want, 0);
      case '"':
        if (!r.read_str()) return false;
        return missing(want, 0);
      default: {
        auto n = r.read_number("a number");
        if (!n) return false;
        const double got = n->to_f64();
        if (shape == Shape::Number) {
          double w = 0;
          if (!side_.number(want, w)) return false;
          if (!compare_metric(w, got, index_.resolve(path_)))
            diff_.push_back({path_, round8(w), round8(got), false, DiffKind::Mismatch});
          return true;
        }
        if (!missing(want, 0)) return false;
        diff_.push_back({path_, std::nullopt, round8(got), false, DiffKind::Extra});
        return true;
      }
    }
  }

  const Side& side_;
  std::string_view text_;
  ToleranceIndex index_;
  std::string path_;
  std::vector<DiffEntry> diff_;
  // Per open object or array of the text: the expected members or
  // elements, the keys seen so far, the expected members met.
  std::vector<Members> members_;
  std::vector<std::vector<Handle>> elements_;
  std::vector<std::vector<std::string_view>> keys_;
  std::vector<std::vector<bool>> matched_;
  // The same for the expected values walked alone.
  std::vector<Members> missing_members_;
  std::vector<std::vector<Handle>> missing_elements_;
};

template <class Side>
std::optional<std::vector<DiffEntry>> diff_with(const Side& side, typename Side::Handle expected,
                                                std::string_view text, const ToleranceMap& tolerances) {
  TextDiff<Side> d(side, text, tolerances);
  if (!d.run(expected)) return std::nullopt;
  return std::move(d.diff());
}

}  // namespace

std::optional<std::vector<DiffEntry>> diff_result_text(const json::Value& expected, std::string_view text,
                                                       const ToleranceMap& tolerances) {
  return diff_with(TreeSide{}, &expected, text, tolerances);
}

std::optional<std::vector<DiffEntry>> diff_result_text(std::string_view expected, std::string_view text,
                                                       const ToleranceMap& tolerances) {
  json::Reader r(expected);
  auto c = r.peek_value();
  if (!c) return std::nullopt;
  return diff_with(TextSide(expected), r.consumed(), text, tolerances);
}

}  // namespace velmor::strategy_ci
