#pragma once
// A first-in-first-out window of the last `capacity` values. Storage grows
// as values arrive, so an unbounded capacity costs nothing until filled;
// once full the buffer is reused as a ring and nothing more is allocated.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::indicators {

template <class T>
class BasicRing {
 public:
  explicit BasicRing(std::uint64_t capacity) : capacity_(capacity) {}

  // Appends x; when the window already held `capacity` values the oldest
  // leaves first and is returned.
  std::optional<T> push(const T& x) {
    if (values_.size() < capacity_) {
      append(x);
      return std::nullopt;
    }
    const T old = values_[head_];
    values_[head_] = x;
    if (++head_ == values_.size()) head_ = 0;
    return old;
  }

  std::uint64_t size() const noexcept { return values_.size(); }
  std::uint64_t capacity() const noexcept { return capacity_; }
  bool full() const noexcept { return values_.size() == capacity_; }
  bool empty() const noexcept { return values_.empty(); }

  // The i-th value counted from the oldest (0); i < size().
  const T& at(std::size_t i) const noexcept {
    std::size_t k = head_ + i;
    if (k >= values_.size()) k -= values_.size();
    return values_[k];
  }
  const T& oldest() const noexcept { return values_[head_]; }
  const T& newest() const noexcept { return values_[head_ == 0 ? values_.size() - 1 : head_ - 1]; }
  // The value k places before the newest; k < size().
  const T& before_newest(std::size_t k) const noexcept { return at(values_.size() - 1 - k); }

  // Visits every value, oldest first.
  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = head_; i < values_.size(); ++i) f(values_[i]);
    for (std::size_t i = 0; i < head_; ++i) f(values_[i]);
  }

  // Values allocated so far.
  std::size_t allocated() const noexcept { return values_.capacity(); }

 private:
  // Only while filling: kept out of line so the steady path stays small.
  [[gnu::noinline, gnu::cold]] void append(const T& x) { values_.push_back(x); }

  std::vector<T> values_;
  std::uint64_t capacity_;
  std::size_t head_ = 0;  // the oldest value once full; 0 while filling
};

using RingWindow = BasicRing<double>;

// When a running sum that is only added to and subtracted from is taken
// again from its window. A sum that is not finite (an overflowing term) is
// recounted on every push until it is finite. That recount can still hold a
// huge finite term, which swallows the small terms added beside it, so the
// sum is recounted once more when every term it held has left (one window
// later); then it runs on by adding and subtracting. Asked once per push,
// after the sum is updated; a sum that never stops being finite is never
// recounted.
class RecountDue {
 public:
  bool operator()(double sum, std::uint64_t window) noexcept {
    if (!std::isfinite(sum)) {
      left_ = window;
      return true;
    }
    return left_ != 0 && --left_ == 0;
  }

 private:
  std::uint64_t left_ = 0;  // pushes until the second recount; 0 when none is due
};

// Two running sums of a window, each taken again when it is due (RecountDue),
// oldest first from 0, by add(a, b, value); a sum not due keeps its running
// bits. Called once per push to w.
template <class T, class Add>
void recount_recovering(const BasicRing<T>& w, RecountDue& due_a, RecountDue& due_b, double& a, double& b,
                        Add add) {
  const bool redo_a = due_a(a, w.capacity());
  const bool redo_b = due_b(b, w.capacity());
  if (!redo_a && !redo_b) return;
  double ta = 0.0;
  double tb = 0.0;
  w.for_each([&](const T& v) { add(ta, tb, v); });
  if (redo_a) a = ta;
  if (redo_b) b = tb;
}

// The same for one sum, taken again by add(a, value).
template <class T, class Add>
void recount_recovering(const BasicRing<T>& w, RecountDue& due, double& a, Add add) {
  if (!due(a, w.capacity())) return;
  double t = 0.0;
  w.for_each([&](const T& v) { add(t, v); });
  a = t;
}

}  // namespace velmor::indicators
