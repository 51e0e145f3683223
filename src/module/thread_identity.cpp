#include "module/thread_identity.hpp"

#include <atomic>

namespace velmor::module {

namespace {
std::atomic<ThreadIdentity> next_identity{1};
}  // namespace

ThreadIdentity current_thread_identity() noexcept {
  // 2^64 threads cannot be started in one process, so the counter never wraps.
  thread_local const ThreadIdentity identity = next_identity.fetch_add(1, std::memory_order_relaxed);
  return identity;
}

}  // namespace velmor::module
