#include "strategy_ci/result_diff.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "json/messages.hpp"
#include "strategy_ci/metric_compare.hpp"
#include "strategy_ci/text_walk.hpp"
#include "strategy_ci/tolerance.hpp"

namespace velmor::strategy_ci {
namespace {

// A leaf's place in walk order: the rank of each member (in its object's
// byte order) or element on the way to it.
using Ranks = std::vector<std::size_t>;

// A growing path with its walk-order ranks.
class Place {
 public:
  void push_key(std::string_view key, std::size_t rank) {
    push(rank);
    append_path_key(path_, key);
  }
  void push_index(std::size_t i) {
    push(i);
    append_path_index(path_, i);
  }
  void pop() {
    path_.resize(marks_.back());
    marks_.pop_back();
    ranks_.pop_back();
  }
  const std::string& path() const { return path_; }
  const Ranks& ranks() const { return ranks_; }
  std::size_t depth() const { return ranks_.size(); }

 private:
  void push(std::size_t rank) {
    marks_.push_back(path_.size());
    ranks_.push_back(rank);
  }

  std::string path_;
  std::vector<std::size_t> marks_;
  Ranks ranks_;
};

// An expected number under a key that is empty or holds '.', '[' or ']':
// its flattened path may be another member's, or none the result can have.
struct Relocated {
  double value = 0;
  Ranks ranks;
  // Under the top-level empty key: first in walk order, so a leaf reached
  // through plain keys alone comes later and counts over it. Any other such
  // key comes after the plain key its path starts with and counts over
  // what that one holds.
  bool first = false;
  bool settled = false;  // met by the result, or counted over
};

class Comparison : public WalkListener {
 public:
  Comparison(std::string_view expected, const ToleranceMap& tolerances)
      : expected_(expected), index_(tolerances), want_(expected_.root()) {}

  void key(std::string_view k) {
    Frame& f = frames_.back();
    const Item* found = nullptr;
    if (f.kind == Frame::Object) {
      const std::vector<Item>& members = levels_[f.level];
      for (; f.next < members.size() && members[f.next].key < k; ++f.next) missing_member(members, f.next);
      if (f.next < members.size() && members[f.next].key == k) found = &members[f.next++];
    }
    want_ = found != nullptr ? *found : Item{};
    place_.push_key(k, found != nullptr ? f.next - 1 : 0);
  }
  void index(std::size_t i) {
    Frame& f = frames_.back();
    want_ = Item{};
    if (f.kind == Frame::Array && f.elements.next(want_)) ++f.next;
    place_.push_index(i);
  }
  void leave() { place_.pop(); }

  void open_object() {
    Frame f;
    if (want_.first == '{') {
      f.kind = Frame::Object;
      f.level = place_.depth();
      const std::size_t end = gather(want_.at);
      if (!frames_.empty() && frames_.back().kind == Frame::Array) frames_.back().elements.resume(end);
    } else {
      missing(want_);
    }
    frames_.push_back(f);
  }
  void close_object() {
    Frame& f = frames_.back();
    if (f.kind == Frame::Object)
      for (const std::vector<Item>& members = levels_[f.level]; f.next < members.size(); ++f.next)
        missing_member(members, f.next);
    frames_.pop_back();
  }
  void open_array() {
    Frame f;
    if (want_.first == '[') {
      f.kind = Frame::Array;
      f.elements = expected_.elements(want_.at);
    } else {
      missing(want_);
    }
    frames_.push_back(f);
  }
  void close_array() {
    Frame& f = frames_.back();
    if (f.kind == Frame::Array) {
      for (Item e; f.elements.next(e); ++f.next) {
        place_.push_index(f.next);
        if (const std::size_t end = missing(e); end != Item::NONE) f.elements.resume(end);
        place_.pop();
      }
    }
    frames_.pop_back();
  }

  void number(const json::Number& n) {
    const double got = n.to_f64();
    if (want_.is_number()) {
      double want = want_.number.to_f64();
      if (Relocated* r = relocated(); r != nullptr) {
        r->settled = true;
        if (!r->first) want = r->value;
      }
      compare(want, got);
      return;
    }
    missing(want_);
    if (Relocated* r = relocated(); r != nullptr) {
      r->settled = true;
      compare(r->value, got);
      return;
    }
    diff_.push_back({place_.path(), std::nullopt, round8(got), false, DiffKind::Extra});
  }
  void null() { missing(want_); }
  void text(std::string_view) { missing(want_); }
  void boolean(bool) { missing(want_); }

  std::vector<DiffEntry> finish() {
    for (auto& [path, r] : relocated_)
      if (!r.settled) diff_.push_back({path, round8(r.value), std::nullopt, false, DiffKind::Missing});
    std::ranges::stable_sort(diff_, [](const DiffEntry& a, const DiffEntry& b) { return a.field < b.field; });
    return std::move(diff_);
  }

 private:
  // Per open container of the result: what the expected side holds there.
  struct Frame {
    enum Kind : std::uint8_t { None, Object, Array } kind = None;
    std::size_t level = 0;  // of an object: its members' list in levels_
    std::size_t next = 0;   // the next member, or the count of elements taken
    TextWalk::Elements elements{{}, 0};
  };

  void compare(double want, double got) {
    if (!index_.passes(want, got, place_.path()))
      diff_.push_back({place_.path(), round8(want), round8(got), false, DiffKind::Mismatch});
  }

  Relocated* relocated() {
    if (relocated_.empty()) return nullptr;
    auto it = relocated_.find(place_.path());
    return it == relocated_.end() ? nullptr : &it->second;
  }

  // The expected object's members at the present depth; those under a key
  // that is no plain step of a path are placed where their paths lead and
  // left out (first = 0). The offset just past the object.
  std::size_t gather(std::size_t at) {
    std::vector<Item>& members = levels_[place_.depth()];
    const std::size_t end = expected_.members(at, members);
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (plain_path_key(members[i].key)) continue;
      relocate(members[i], i);
      members[i].first = 0;
    }
    return end;
  }

  // Every number under an expected value the result lacks; for an object,
  // the offset just past it.
  std::size_t missing(const Item& v) {
    if (v.is_number()) {
      if (Relocated* r = relocated(); r != nullptr) {
        if (!r->first) return Item::NONE;  // it is reported in its place
        r->settled = true;
      }
      diff_.push_back({place_.path(), round8(v.number.to_f64()), std::nullopt, false, DiffKind::Missing});
    } else if (v.first == '{') {
      const std::size_t end = gather(v.at);
      const std::vector<Item>& members = levels_[place_.depth()];
      for (std::size_t i = 0; i < members.size(); ++i) missing_member(members, i);
      return end;
    } else if (v.first == '[') {
      auto elements = expected_.elements(v.at);
      Item e;
      for (std::size_t i = 0; elements.next(e); ++i) {
        place_.push_index(i);
        if (const std::size_t end = missing(e); end != Item::NONE) elements.resume(end);
        place_.pop();
      }
    }
    return Item::NONE;
  }
  void missing_member(const std::vector<Item>& members, std::size_t i) {
    if (members[i].first == 0) return;
    place_.push_key(members[i].key, i);
    missing(members[i]);
    place_.pop();
  }

  // The numbers under v, a member of rank `rank` of the present object, at
  // their flattened paths.
  void relocate(const Item& v, std::size_t rank) {
    struct Flatten : WalkListener {
      Comparison& c;
      bool first;
      Place place;
      std::vector<std::size_t> ranks;  // per open object, of its next member
      void key(std::string_view k) { place.push_key(k, ranks.back()++); }
      void index(std::size_t i) { place.push_index(i); }
      void leave() { place.pop(); }
      void open_object() { ranks.push_back(0); }
      void close_object() { ranks.pop_back(); }
      void number(const json::Number& n) { c.place(place, n.to_f64(), first); }
    };
    Flatten f{{}, *this, place_.depth() == 0 && v.key.empty(), place_, {}};
    f.place.push_key(v.key, rank);
    expected_.walk(v, f);
  }
  void place(const Place& at, double value, bool first) {
    auto [it, fresh] = relocated_.try_emplace(at.path());
    if (fresh || it->second.ranks < at.ranks()) it->second = Relocated{value, at.ranks(), first, false};
  }

  TextWalk expected_;
  ToleranceIndex index_;
  Item want_;  // the expected value where the result's walk stands
  Place place_;
  std::vector<Frame> frames_;
  // Per depth (at most the reader's nesting limit): each stays put while
  // deeper ones are used.
  std::vector<std::vector<Item>> levels_ = std::vector<std::vector<Item>>(json::MAX_DEPTH + 2);
  std::unordered_map<std::string, Relocated> relocated_;
  std::vector<DiffEntry> diff_;
};

}  // namespace

std::vector<DiffEntry> diff_result(std::string_view expected, std::string_view result,
                                   const ToleranceMap& tolerances, ResultScan& scan) {
  Comparison comparison(expected, tolerances);
  TextWalk walk(result);
  BothListeners<Comparison, ResultScan> both{comparison, scan};
  walk.walk(walk.root(), both);
  return comparison.finish();
}

}  // namespace velmor::strategy_ci
