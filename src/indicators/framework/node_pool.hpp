#pragma once
// Storage for the nodes of a node-based container that gains and loses
// elements every bar: freed nodes are reused, fresh ones come in chunks
// that double, so the container allocates only when its high-water mark
// grows, a few dozen times over any run, and never per element.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace velmor::indicators {

class NodePool {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // One node of `size` bytes; every call asks for the same size.
  void* take(std::size_t size) {
    const std::size_t want = (size + kAlign - 1) / kAlign * kAlign;
    if (node_size_ != want) set_size(want);
    if (free_ != nullptr) {
      void* p = free_;
      std::memcpy(&free_, p, sizeof free_);
      return p;
    }
    if (left_ == 0) grow();
    void* p = next_;
    next_ += node_size_;
    --left_;
    return p;
  }
  void give(void* p) noexcept { std::memcpy(p, &free_, sizeof free_); free_ = p; }

  std::size_t allocated_nodes() const noexcept { return allocated_; }

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t kFirstChunk = 32;

  [[gnu::cold]] void set_size(std::size_t want) {
    if (node_size_ != 0) {
      std::fprintf(stderr, "node pool: a node of %zu bytes from a pool of %zu-byte nodes\n", want, node_size_);
      std::abort();
    }
    node_size_ = want;
  }
  [[gnu::noinline, gnu::cold]] void grow() {
    const std::size_t count = allocated_ == 0 ? kFirstChunk : allocated_;
    chunks_.emplace_back(new std::byte[count * node_size_]);
    next_ = chunks_.back().get();
    left_ = count;
    allocated_ += count;
  }

  std::vector<std::unique_ptr<std::byte[]>> chunks_;
  std::byte* next_ = nullptr;  // the unused rest of the newest chunk
  std::size_t left_ = 0;
  void* free_ = nullptr;       // freed nodes, each holding the next one's address
  std::size_t node_size_ = 0;
  std::size_t allocated_ = 0;
};

// The allocator a container is given to draw its nodes from a pool that
// outlives it. Requests for more than one object go to the heap.
template <class T>
class PoolAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  explicit PoolAllocator(NodePool* pool) noexcept : pool_(pool) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(pool_->take(sizeof(T)));
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1) pool_->give(p);
    else std::allocator<T>{}.deallocate(p, n);
  }

  NodePool* pool() const noexcept { return pool_; }
  template <class U>
  bool operator==(const PoolAllocator<U>& other) const noexcept {
    return pool_ == other.pool();
  }

 private:
  NodePool* pool_;
};

}  // namespace velmor::indicators
