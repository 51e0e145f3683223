#pragma once
// A heap cell with value semantics: copying copies the pointee. Lets the
// rule trees nest (a node holds its child in its own allocation) and still
// be copied and compared like plain values.
#include <memory>
#include <utility>

namespace velmor::backtest {

template <class T>
class Box {
 public:
  Box() = default;
  explicit Box(T value) : p_(std::make_unique<T>(std::move(value))) {}
  Box(const Box& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& other) {
    if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  explicit operator bool() const { return p_ != nullptr; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T* get() const { return p_.get(); }
  // Hands the cell over; the box is empty afterwards.
  std::unique_ptr<T> release() { return std::move(p_); }
  void reset(std::unique_ptr<T> p = nullptr) { p_ = std::move(p); }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace velmor::backtest
