#pragma once
// One walk of a JSON text that has been read without fault (the engine's
// result, or an expected document the command's reader has checked): each
// object's members in byte order of their keys with the last of a repeated
// key kept, as a parsed object has them, and elements in order. Listeners
// hear each step:
//
//   struct Count : WalkListener { int n = 0; void number(const json::Number&) { ++n; } };
//   TextWalk walk(text);
//   walk.walk(walk.root(), listener);
//
// key(k) or index(i) comes before a member's or an element's value, leave()
// after it; open_*() and close_*() stand around a container's members;
// number, null, text and boolean are the scalars. A key stays valid while
// the walk lives.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "json/messages.hpp"
#include "json/number.hpp"
#include "json/reader.hpp"

namespace velmor::strategy_ci {

struct WalkListener {
  void key(std::string_view) {}
  void index(std::size_t) {}
  void leave() {}
  void open_object() {}
  void close_object() {}
  void open_array() {}
  void close_array() {}
  void number(const json::Number&) {}
  void null() {}
  void text(std::string_view) {}
  void boolean(bool) {}
};

// Two listeners of one walk, a before b at each step.
template <class A, class B>
struct BothListeners {
  A& a;
  B& b;
  void key(std::string_view k) { a.key(k), b.key(k); }
  void index(std::size_t i) { a.index(i), b.index(i); }
  void leave() { a.leave(), b.leave(); }
  void open_object() { a.open_object(), b.open_object(); }
  void close_object() { a.close_object(), b.close_object(); }
  void open_array() { a.open_array(), b.open_array(); }
  void close_array() { a.close_array(), b.close_array(); }
  void number(const json::Number& n) { a.number(n), b.number(n); }
  void null() { a.null(), b.null(); }
  void text(std::string_view s) { a.text(s), b.text(s); }
  void boolean(bool v) { a.boolean(v), b.boolean(v); }
};

// A value of the text: where it starts, its first byte and, for a number,
// the number; as a member, its key.
struct Item {
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

  std::string_view key;
  std::size_t at = NONE;
  char first = 0;  // 0 for no value
  json::Number number;

  bool is_number() const { return first == '-' || (first >= '0' && first <= '9'); }
};

class TextWalk {
 public:
  explicit TextWalk(std::string_view text) : text_(text) {}

  // The document's value.
  Item root() const;
  // The members of the object at `at`, in byte order of their keys, the
  // last of a repeated key kept; the offset just past the object.
  std::size_t members(std::size_t at, std::vector<Item>& out);

  // The elements of the array at `at`, one at a time. A caller that has
  // read an object element through members() says where it ended, so that
  // the element is not passed over a second time.
  class Elements {
   public:
    Elements(std::string_view text, std::size_t at) : text_(text), at_(at) {}
    bool next(Item& out);
    void resume(std::size_t end) { at_ = end, passing_ = false; }

   private:
    std::string_view text_;
    std::size_t at_;  // of '[' before the first element, of the last element, or just past it
    bool first_ = true;
    bool opened_ = false;
    bool passing_ = false;  // at_ is the last element's, an object or array not yet passed
  };
  Elements elements(std::size_t at) const { return {text_, at}; }

  // The value `v` walked for the listener.
  template <class L>
  void walk(const Item& v, L& listener) {
    value(v, listener, 0);
  }

 private:
  std::vector<Item>& level(std::size_t depth) { return levels_[depth]; }
  template <class L>
  void scalar(json::Reader& r, char c, L& l);
  template <class L>
  std::size_t value(const Item& v, L& l, std::size_t depth);

  std::string_view text_;
  std::deque<std::string> keys_;         // escaped keys, unescaped
  // Per open object of walk(), at most the reader's nesting limit deep.
  std::vector<std::vector<Item>> levels_ = std::vector<std::vector<Item>>(json::MAX_DEPTH + 2);
};

template <class L>
void TextWalk::scalar(json::Reader& r, char c, L& l) {
  switch (c) {
    case 'n': (void)r.take_null(), l.null(); return;
    case 't':
    case 'f': l.boolean(r.read_bool().value_or(false)); return;
    case '"': l.text(r.read_str().value_or(std::string_view())); return;
    default: l.number(r.read_number("a number").value_or(json::Number{})); return;
  }
}

// The text has been read without fault: nothing here can fail, and its
// nesting (at most 127 levels) bounds the recursion.
template <class L>
std::size_t TextWalk::value(const Item& v, L& l, std::size_t depth) {
  if (v.first == '{') {
    std::vector<Item>& items = level(depth);
    const std::size_t end = members(v.at, items);
    l.open_object();
    for (const Item& m : items) {
      l.key(m.key);
      if (m.is_number())
        l.number(m.number);  // read by members()
      else
        value(m, l, depth + 1);
      l.leave();
    }
    l.close_object();
    return end;
  }
  json::Reader r(text_);
  r.rewind(v.at);
  if (v.first != '[') {
    scalar(r, v.first, l);
    return r.consumed();
  }
  (void)r.begin_array();
  l.open_array();
  bool first = true;
  for (std::size_t i = 0; r.next_element(first).value_or(false); ++i) {
    l.index(i);
    const char c = r.peek_value().value_or(0);
    if (c == '{' || c == '[')
      r.rewind(value(Item{{}, r.consumed(), c, {}}, l, depth + 1));
    else
      scalar(r, c, l);
    l.leave();
  }
  (void)r.end_array();
  l.close_array();
  return r.consumed();
}

}  // namespace velmor::strategy_ci
