#include "strategy_ci/worker_pool.hpp"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace velmor::strategy_ci {
namespace {

struct Pool {
  pid_t owner;  // the process whose threads the arena's workers are
  tbb::task_arena arena;
};

// Created once and never destroyed: a forked child that exits must not tear
// down an arena whose workers only ever lived in its parent.
std::atomic<Pool*> g_pool{nullptr};
std::mutex g_pool_mutex;

Pool* pool_for_this_process() {
  const pid_t me = getpid();
  Pool* p = g_pool.load(std::memory_order_acquire);
  if (p == nullptr) {
    std::lock_guard lock(g_pool_mutex);
    p = g_pool.load(std::memory_order_relaxed);
    if (p == nullptr) {
      p = new Pool{me, tbb::task_arena(tbb::info::default_concurrency())};
      g_pool.store(p, std::memory_order_release);
    }
  }
  return p->owner == me ? p : nullptr;
}

}  // namespace

bool pool_usable() {
  Pool* p = g_pool.load(std::memory_order_acquire);
  return p == nullptr || p->owner == getpid();
}

void for_each_chunk(std::size_t n, const ChunkBody& body) {
  if (n == 0) return;
  Pool* pool = n < 2 ? nullptr : pool_for_this_process();
  if (pool == nullptr) {
    body(0, n);
    return;
  }
  pool->arena.execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<std::size_t>(0, n, 1),
        [&](const tbb::blocked_range<std::size_t>& r) { body(r.begin(), r.end()); }, tbb::simple_partitioner());
  });
}

}  // namespace velmor::strategy_ci
