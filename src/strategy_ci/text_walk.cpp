/*
 * Reads an already checked JSON text piece by piece, on demand. root() finds the top value.
 * members() fills a caller's vector with an object's members sorted by key, keeping the last of a
 * repeated key. Elements::next steps through an array one element per call. Each call builds a
 * fresh reader and rewinds it to a stored offset, so only byte offsets and flags carry state
 * between calls. Scalars are passed over where they stand, and numbers are read into the Item. A
 * nested object or array is left at its offset for the caller to descend.
 */
#include "strategy_ci/text_walk.hpp"

#include <algorithm>

namespace velmor::strategy_ci {
namespace {

bool by_key(const Item& a, const Item& b) { return a.key < b.key; }

// Byte order of the keys, the last of a repeated key kept. Most objects
// come sorted or hold a few members: those are put in order in place.
void keep_last_by_key(std::vector<Item>& items) {
  // A sorted input skips sorting altogether. The insertion sort only swaps on a strict less-than,
  // so it is stable like stable_sort, and equal keys keep their text order, which the pass below
  // relies on.
  if (!std::ranges::is_sorted(items, by_key)) {
    if (items.size() <= 16) {
      for (std::size_t i = 1; i < items.size(); ++i)
        for (std::size_t j = i; j > 0 && by_key(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    } else {
      std::ranges::stable_sort(items, by_key);
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // A member is dropped when the next one has the same key, so the last of each run survives:
    // keys a, a, b holding 1, 2, 3 leave a=2 and b=3.
    if (i + 1 < items.size() && items[i + 1].key == items[i].key) continue;
    if (kept != i) items[kept] = items[i];
    ++kept;
  }
  items.resize(kept);
}

// The value standing next in r, passed over; a number is kept in `item`.
void pass_value(json::Reader& r, Item& item) {
  // A missing value gives 0, which Item treats as no value.
  const char c = r.peek_value().value_or(0);
  item.at = r.consumed();
  item.first = c;
  // A container is passed over whole; its offset in `at` lets a later walk read it.
  if (c == '{' || c == '[')
    r.pass_sound_container();
  else if (item.is_number())
    item.number = r.read_number("a number").value_or(json::Number{});
  else
    (void)r.skip_value();
}

}  // namespace

Item TextWalk::root() const {
  json::Reader r(text_);
  Item out;
  const char c = r.peek_value().value_or(0);
  if (c == '{' || c == '[') {
    out.at = r.consumed();
    out.first = c;
  } else {
    pass_value(r, out);
  }
  return out;
}

std::size_t TextWalk::members(std::size_t at, std::vector<Item>& out) {
  out.clear();
  json::Reader r(text_);
  r.rewind(at);
  (void)r.members([&](std::string_view key) -> std::expected<void, json::Error> {
    // A key found verbatim in the text is viewed in place. Otherwise the unescaped copy goes into
    // the deque, whose emplace_back keeps earlier elements where they are, so earlier views stay
    // valid.
    if (!r.in_text(key)) key = keys_.emplace_back(key);
    (void)r.colon();
    // The Item starts with `at` as NONE; pass_value sets its offset and first byte.
    pass_value(r, out.emplace_back(Item{key, Item::NONE, 0, {}}));
    return {};
  });
  keep_last_by_key(out);
  return r.consumed();
}

bool TextWalk::Elements::next(Item& out) {
  json::Reader r(text_);
  r.rewind(at_);
  // The previous call left a container element unread; it is passed over now unless resume() has
  // moved `at_` past it.
  if (passing_) r.pass_sound_container();
  passing_ = false;
  // opened_ makes sure the '[' is consumed once, on the first call.
  if (first_ && !opened_) {
    (void)r.begin_array();
    opened_ = true;
  }
  if (!r.next_element(first_).value_or(false)) {
    at_ = r.consumed();
    return false;
  }
  out = Item{};
  const char c = r.peek_value().value_or(0);
  // The container is not passed over here, because the caller may read it through members() and
  // resume; otherwise the next call passes it.
  if (c == '{' || c == '[') {
    out.at = r.consumed();
    out.first = c;
    passing_ = true;
  } else {
    pass_value(r, out);
  }
  at_ = r.consumed();
  return true;
}

}  // namespace velmor::strategy_ci
