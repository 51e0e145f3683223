#include "strategy_ci/result_diff.hpp"

#include <algorithm>
#include <charconv>
#include <deque>
#include <optional>
#include <utility>

#include "json/number_scan.hpp"
#include "json/reader.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

bool number_start(char c) { return c == '-' || json::is_digit(c); }

enum class Shape : std::uint8_t { None, Number, Object, Array, Other };

// Members in byte order of their keys, of a repeated key the last, as a
// parsed object has them.
template <class M>
void keep_last_by_key(std::vector<M>& members) {
  const auto by_key = [](const M& a, const M& b) { return a.first < b.first; };
  if (!std::ranges::is_sorted(members, by_key)) std::ranges::stable_sort(members, by_key);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1].first == members[i].first) continue;
    members[kept++] = members[i];
  }
  members.resize(kept);
}

// A member of an expected object read from its text: the offset of its
// value and, for a number, the number.
struct TextMember {
  std::string_view first;
  std::size_t at;
  std::optional<double> number;
};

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

  std::string_view text() const { return text_; }
  Shape shape(Handle h) const {
    if (h == NONE) return Shape::None;
    const char c = text_[h];
    if (c == '{') return Shape::Object;
    if (c == '[') return Shape::Array;
    if (number_start(c)) return Shape::Number;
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
    keep_last_by_key(out);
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

// One list per open level: a deque, so that a level's list stays where it
// is while deeper levels are added.
template <class T>
using Levels = std::deque<std::vector<T>>;

template <class Side>
class TextDiff {
  using Handle = typename Side::Handle;
  using Members = std::vector<std::pair<std::string_view, Handle>>;

 public:
  TextDiff(const Side& side, std::string_view text, const ToleranceMap& tolerances, ResultScan* scan)
      : side_(side), text_(text), index_(tolerances), scan_(scan) {
    if (scan_ != nullptr) scan_->feed_start();
  }

  bool run(Handle expected) {
    json::Reader r(text_);
    return done(walk(expected, r, 0), r);
  }
  // The expected document as text, read beside the result: each expected
  // number is read once, arrays go element by element, an object's members
  // are gathered with their numbers and nested values passed over unread.
  bool run_along(std::string_view expected) {
    json::Reader w(expected);
    json::Reader r(text_);
    return done(along(w, r, 0), r);
  }
  std::vector<DiffEntry>& diff() { return diff_; }

 private:
  bool done(bool walked, json::Reader& r) {
    if (!walked || !r.finish()) return false;
    std::ranges::sort(diff_, [](const DiffEntry& a, const DiffEntry& b) { return a.field < b.field; });
    if (scan_ != nullptr) scan_->feed_end();
    return true;
  }

  // The text's values, handed to the scan as they are read.
  void scan_key(std::string_view key) {
    if (scan_ != nullptr) scan_->feed_key(key);
  }
  void scan_index(std::size_t i) {
    if (scan_ != nullptr) scan_->feed_index(i);
  }
  void scan_leave() {
    if (scan_ != nullptr) scan_->feed_leave();
  }
  double scan_number(double d) {
    if (scan_ != nullptr) scan_->feed_number(d);
    return d;
  }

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
  static std::vector<T>& at_depth(Levels<T>& v, std::size_t depth) {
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
          if (!plain_path_key(key)) return false;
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

  // The text's object standing next against the expected members, sorted
  // by key: value(member or nullptr) reads each member's value, where() gives
  // the handle of an expected member the text lacks.
  template <class M, class Value, class Where>
  bool object(json::Reader& r, std::size_t depth, const std::vector<M>& members, Value&& value, Where&& where) {
    const std::size_t mark = path_.size();
    // A level's lists stay where they are while deeper levels are added.
    std::vector<std::string_view>& seen = at_depth(keys_, depth);
    std::vector<bool>& matched = at_depth(matched_, depth);
    seen.clear();
    matched.assign(members.size(), false);
    // A key stands in the text, to be kept for the repeat check.
    const bool read = r.kept_members([&](std::string_view key) {
      if (!plain_path_key(key)) return false;
      if (std::ranges::find(seen, key) != seen.end()) return false;
      seen.push_back(key);
      const M* found = nullptr;
      auto it = std::ranges::lower_bound(members, key, {}, [](const M& e) { return e.first; });
      if (it != members.end() && it->first == key) {
        found = &*it;
        matched[static_cast<std::size_t>(it - members.begin())] = true;
      }
      push_key(key);
      scan_key(key);
      if (!r.colon() || !value(found)) return false;
      path_.resize(mark);
      scan_leave();
      return true;
    });
    if (!read) return false;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (matched[i]) continue;
      if (!plain_path_key(members[i].first)) return false;
      push_key(members[i].first);
      if (!missing(where(members[i]), 0)) return false;
      path_.resize(mark);
    }
    return true;
  }

  void compare(double want, double got) {
    if (!index_.passes(want, got, path_))
      diff_.push_back({path_, round8(want), round8(got), false, DiffKind::Mismatch});
  }

  // The expected value standing next in w (text read without fault, the
  // side's own) against the text's; both are consumed.
  bool along(json::Reader& w, json::Reader& r, std::size_t depth) {
    auto c = r.peek_value();
    auto e = w.peek_value();
    if (!c || !e) return false;
    if (*c == '{' && *e == '{') {
      std::vector<TextMember>& members = at_depth(text_members_, depth);
      if (!gather(w, members)) return false;
      const auto value = [&](const TextMember* m) {
        if (m == nullptr) return walk(Side::NONE, r, depth + 1);
        auto next = r.peek_value();
        if (!next) return false;
        if (m->number && number_start(*next)) {
          auto n = r.read_number("a number");
          if (!n) return false;
          compare(*m->number, scan_number(n->to_f64()));
          return true;
        }
        json::Reader inner(side_.text());
        inner.rewind(m->at);
        return along(inner, r, depth + 1);
      };
      return object(r, depth, members, value, [](const TextMember& m) { return m.at; });
    }
    if (*c == '[' && *e == '[') {
      if (!r.begin_array() || !w.begin_array()) return false;
      const std::size_t mark = path_.size();
      bool first = true;
      bool first_want = true;
      for (std::size_t i = 0;; ++i) {
        auto more = r.next_element(first);
        auto more_want = w.next_element(first_want);
        if (!more || !more_want) return false;
        if (!*more && !*more_want) break;
        push_index(i);
        if (!*more) {
          if (!w.peek_value() || !missing(w.consumed(), 0) || !w.skip_value()) return false;
          path_.resize(mark);
          continue;
        }
        scan_index(i);
        if (!(*more_want ? along(w, r, depth + 1) : walk(Side::NONE, r, depth + 1))) return false;
        path_.resize(mark);
        scan_leave();
      }
      return r.end_array() && w.end_array();
    }
    if (number_start(*c) && number_start(*e)) {
      auto got = r.read_number("a number");
      auto want = w.read_number("a number");
      if (!got || !want) return false;
      compare(want->to_f64(), scan_number(got->to_f64()));
      return true;
    }
    // Values of different kinds: as the general walk has them.
    if (!walk(w.consumed(), r, depth)) return false;
    return w.skip_value().has_value();
  }

  // An expected object's members in key order, the last of a repeated key
  // kept; numbers read, nested values passed over. An escaped key gives up.
  static bool gather(json::Reader& w, std::vector<TextMember>& out) {
    out.clear();
    auto ok = w.members([&](std::string_view key) -> std::expected<void, json::Error> {
      if (!w.in_text(key)) return std::unexpected(json::Error::plain("escaped"));
      if (auto colon = w.colon(); !colon) return colon;
      auto c = w.peek_value();
      if (!c) return std::unexpected(std::move(c.error()));
      TextMember& m = out.emplace_back(TextMember{key, w.consumed(), std::nullopt});
      if (*c == '[' || *c == '{') {
        w.pass_sound_container();
        return {};
      }
      if (!number_start(*c)) return w.skip_value();
      auto n = w.read_number("a number");
      if (!n) return std::unexpected(std::move(n.error()));
      m.number = n->to_f64();
      return {};
    });
    if (!ok) return false;
    keep_last_by_key(out);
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
        return object(r, depth, members, [&](const auto* m) { return walk(m ? m->second : Side::NONE, r, depth + 1); },
                      [&](const auto& m) { return m.second; });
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
          scan_index(i);
          const Handle next = i < elements_[depth].size() ? elements_[depth][i] : Side::NONE;
          if (!walk(next, r, depth + 1)) return false;
          path_.resize(mark);
          scan_leave();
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
        if (scan_ != nullptr) scan_->feed_null();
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
        const double got = scan_number(n->to_f64());
        if (shape == Shape::Number) {
          double w = 0;
          if (!side_.number(want, w)) return false;
          compare(w, got);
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
  ResultScan* scan_;
  std::string path_;
  std::vector<DiffEntry> diff_;
  // Per open object or array of the text: the expected members or
  // elements, the keys seen so far, the expected members met.
  Levels<typename Members::value_type> members_;
  Levels<Handle> elements_;
  Levels<std::string_view> keys_;
  Levels<bool> matched_;
  // Per open object of an expected text read alongside.
  Levels<TextMember> text_members_;
  // The same for the expected values walked alone.
  Levels<typename Members::value_type> missing_members_;
  Levels<Handle> missing_elements_;
};

}  // namespace

std::optional<std::vector<DiffEntry>> diff_result_text(const json::Value& expected, std::string_view text,
                                                       const ToleranceMap& tolerances, ResultScan* scan) {
  const TreeSide side;
  TextDiff<TreeSide> d(side, text, tolerances, scan);
  if (!d.run(&expected)) return std::nullopt;
  return std::move(d.diff());
}

std::optional<std::vector<DiffEntry>> diff_result_text(std::string_view expected, std::string_view text,
                                                       const ToleranceMap& tolerances, ResultScan* scan) {
  const TextSide side(expected);
  TextDiff<TextSide> d(side, text, tolerances, scan);
  if (!d.run_along(expected)) return std::nullopt;
  return std::move(d.diff());
}

}  // namespace velmor::strategy_ci
