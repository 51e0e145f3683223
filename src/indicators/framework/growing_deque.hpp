#pragma once
// The buffer of the monotonic window queues (the extremes of the last n
// values): a double-ended queue in one buffer that doubles when full, so it
// never allocates once it has reached the most it holds at once.
#include <cstddef>
#include <utility>
#include <vector>

namespace velmor::indicators {

template <class T>
class GrowingDeque {
 public:
  bool empty() const noexcept { return size_ == 0; }
  const T& front() const noexcept { return buf_[head_]; }
  const T& back() const noexcept { return buf_[(head_ + size_ - 1) & mask_]; }
  void pop_front() noexcept {
    head_ = (head_ + 1) & mask_;
    --size_;
  }
  void pop_back() noexcept { --size_; }
  void push_back(const T& e) {
    if (size_ == buf_.size()) grow();
    buf_[(head_ + size_) & mask_] = e;
    ++size_;
  }
  std::size_t allocated() const noexcept { return buf_.capacity(); }

 private:
  // Sizes are powers of two, so positions wrap with a mask.
  [[gnu::noinline, gnu::cold]] void grow() {
    std::vector<T> next(buf_.empty() ? 8 : buf_.size() * 2);
    for (std::size_t i = 0; i < size_; ++i) next[i] = buf_[(head_ + i) & mask_];
    buf_ = std::move(next);
    head_ = 0;
    mask_ = buf_.size() - 1;
  }

  std::vector<T> buf_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace velmor::indicators
