#include "strategy_ci/worker_pool.hpp"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace velmor::strategy_ci {
namespace {

constexpr std::size_t WORKER_STACK = std::size_t{4} << 20;
// How often a waiting calling thread polls its stop check.
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(20);

std::size_t available_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw > 0 ? hw : 1;
}

// The remaining items of one lane, [begin, end).
struct alignas(64) Lane {
  std::mutex mutex;
  std::size_t begin = 0;
  std::size_t end = 0;
};

struct Job {
  const ChunkBody* body = nullptr;
  StopCheck* stop = nullptr;
  std::atomic<bool>* done = nullptr;  // per item, set once it has run
};

struct Pool;
struct WorkerStart {
  Pool* pool = nullptr;
  std::size_t lane = 0;
  std::atomic<int> state{0};  // STARTING, then READY or GAVE_UP
};
constexpr int STARTING = 0;
constexpr int READY = 1;
constexpr int GAVE_UP = 2;
// Memory a new worker must be able to get before it takes on work.
constexpr std::size_t START_PROBE = std::size_t{1} << 20;

struct Pool {
  pid_t owner = 0;  // the process whose threads the workers are
  std::size_t lanes = 1;
  Lane* lane = nullptr;          // lanes entries; never freed
  WorkerStart* start = nullptr;  // lanes entries; never freed

  std::mutex use;           // held by the calling thread for a whole call
  std::size_t started = 0;  // workers running, lanes 1..started; under `use`

  std::mutex mutex;  // guards the fields below
  std::condition_variable wake;
  std::condition_variable idle;
  std::uint64_t generation = 0;
  const Job* job = nullptr;
  std::size_t busy = 0;  // workers inside the current job
};

// Created once and never destroyed: a forked child that exits must not tear
// down state whose threads only ever lived in its parent.
std::atomic<Pool*> g_pool{nullptr};
std::mutex g_pool_mutex;

bool take_own(Lane& l, std::size_t& item) {
  std::lock_guard lock(l.mutex);
  if (l.begin >= l.end) return false;
  item = l.begin++;
  return true;
}

// Takes the back half (at least one item) of the lane with the most items
// left, as the new range of lane `me`.
bool steal(Pool& p, std::size_t me) {
  for (;;) {
    std::size_t victim = p.lanes;
    std::size_t most = 0;
    for (std::size_t i = 0; i < p.lanes; ++i) {
      if (i == me) continue;
      std::lock_guard lock(p.lane[i].mutex);
      const std::size_t left = p.lane[i].end - p.lane[i].begin;
      if (p.lane[i].begin < p.lane[i].end && left > most) {
        most = left;
        victim = i;
      }
    }
    if (victim == p.lanes) return false;
    std::size_t from = 0;
    std::size_t to = 0;
    {
      std::lock_guard lock(p.lane[victim].mutex);
      Lane& v = p.lane[victim];
      if (v.begin >= v.end) continue;  // emptied meanwhile: look again
      to = v.end;
      from = v.begin + (v.end - v.begin) / 2;
      v.end = from;
    }
    std::lock_guard lock(p.lane[me].mutex);
    p.lane[me].begin = from;
    p.lane[me].end = to;
    return true;
  }
}

// Whether this is a process forked while a call ran: a signal handler run by
// the stop check (on the calling thread, between items or within one) may
// fork. The workers did not survive that, and locks they held stay held.
bool forked_away(const Pool& p) { return getpid() != p.owner; }

// Runs items of the job on lane `me` until none is left to take, the job
// is stopped, or (on the calling thread) the process turns out forked.
void work(Pool& p, const Job& job, std::size_t me) {
  for (;;) {
    if (job.stop != nullptr && job.stop->poll()) return;
    if (me == 0 && forked_away(p)) return;
    std::size_t item = 0;
    if (!take_own(p.lane[me], item)) {
      if (!steal(p, me)) return;
      continue;
    }
    (*job.body)(item, item + 1, me);
    job.done[item].store(true, std::memory_order_relaxed);
  }
}

// The C++ runtime's per-thread state (what a thrown exception needs) is
// allocated on its first use, and the C library ends the process when that
// allocation fails. A worker takes it at once, and only when memory is
// there for it: otherwise the worker ends before doing any work.
bool take_thread_state() {
  void* probe = std::malloc(START_PROBE);
  if (probe == nullptr) return false;
  std::free(probe);
  // (std::uncaught_exceptions is declared pure: an unused call is dropped.)
  static_cast<void>(std::current_exception());
  return true;
}

void* worker_main(void* arg) noexcept {
  WorkerStart& start = *static_cast<WorkerStart*>(arg);
  const bool ready = take_thread_state();
  start.state.store(ready ? READY : GAVE_UP);
  start.state.notify_all();
  if (!ready) return nullptr;
  Pool& p = *start.pool;
  std::uint64_t seen = 0;
  std::unique_lock lock(p.mutex);
  seen = p.generation;
  for (;;) {
    p.wake.wait(lock, [&] { return p.generation != seen; });
    seen = p.generation;
    const Job* job = p.job;
    if (job == nullptr) continue;
    ++p.busy;
    lock.unlock();
    work(p, *job, start.lane);
    lock.lock();
    if (--p.busy == 0) p.idle.notify_all();
  }
  return nullptr;
}

// Starts the missing workers; stops at the first that cannot be started
// (no memory for its stack, a thread limit) and keeps those it has.
void start_workers(Pool& p) {
  if (p.started + 1 >= p.lanes) return;
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return;
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, WORKER_STACK);
  // Workers take no signals: the host handles them on its own threads.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  while (p.started + 1 < p.lanes) {
    const std::size_t lane = p.started + 1;
    WorkerStart& start = p.start[lane];
    start.pool = &p;
    start.lane = lane;
    start.state.store(STARTING);
    pthread_t thread;
    if (pthread_create(&thread, &attr, worker_main, &start) != 0) break;
    start.state.wait(STARTING);
    if (start.state.load() != READY) break;
    ++p.started;
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attr);
}

Pool* create_pool(pid_t me) {
  const std::size_t lanes = available_processors();
  Pool* p = new (std::nothrow) Pool;
  if (p == nullptr) return nullptr;
  p->lane = new (std::nothrow) Lane[lanes];
  p->start = new (std::nothrow) WorkerStart[lanes];
  if (p->lane == nullptr || p->start == nullptr) {
    delete[] p->lane;
    delete[] p->start;
    delete p;
    return nullptr;
  }
  p->owner = me;
  p->lanes = lanes;
  return p;
}

Pool* pool_for_this_process() {
  const pid_t me = getpid();
  Pool* p = g_pool.load(std::memory_order_acquire);
  if (p == nullptr) {
    std::lock_guard lock(g_pool_mutex);
    p = g_pool.load(std::memory_order_relaxed);
    if (p == nullptr) {
      p = create_pool(me);
      if (p == nullptr) return nullptr;  // no memory for it now: this call goes without
      g_pool.store(p, std::memory_order_release);
    }
  }
  return p->owner == me ? p : nullptr;
}

// The items on the calling thread, those marked done skipped. In a process
// forked while a call ran this is the rest of the call: every item that had
// not finished (those the workers were running included), with no lock of
// the pool touched.
bool run_here(std::size_t n, const ChunkBody& body, StopCheck* stop, const std::atomic<bool>* done = nullptr) {
  for (std::size_t i = 0; i < n; ++i) {
    if (done != nullptr && done[i].load(std::memory_order_relaxed)) continue;
    if (stop != nullptr && stop->poll()) return false;
    body(i, i + 1, 0);
  }
  return true;
}

}  // namespace

std::size_t pool_lanes() {
  Pool* p = pool_for_this_process();
  return p != nullptr ? p->lanes : 1;
}

bool pool_usable() {
  Pool* p = g_pool.load(std::memory_order_acquire);
  return p == nullptr || p->owner == getpid();
}

bool for_each_chunk(std::size_t n, const ChunkBody& body, StopCheck* stop) {
  if (n == 0) return true;
  Pool* p = n < 2 ? nullptr : pool_for_this_process();
  if (p == nullptr) return run_here(n, body, stop);
  std::unique_lock use(p->use, std::try_to_lock);
  if (!use.owns_lock()) return run_here(n, body, stop);
  start_workers(*p);
  if (p->started == 0) return run_here(n, body, stop);

  std::vector<std::atomic<bool>> done(n);
  const Job job{&body, stop, done.data()};
  // A stopped call may have left items in the lanes: start them all afresh.
  for (std::size_t i = 0; i < p->lanes; ++i) {
    std::lock_guard lock(p->lane[i].mutex);
    p->lane[i].begin = 0;
    p->lane[i].end = i == 0 ? n : 0;
  }
  {
    std::lock_guard lock(p->mutex);
    p->job = &job;
    ++p->generation;
  }
  p->wake.notify_all();
  work(*p, job, 0);
  if (forked_away(*p)) return run_here(n, body, stop, done.data());
  // Nothing is left to take: every remaining item belongs to a worker that
  // is running. Let no other worker join, and wait for those that did.
  std::unique_lock lock(p->mutex);
  p->job = nullptr;
  while (p->busy != 0) {
    if (stop != nullptr && !stop->stopped()) {
      lock.unlock();
      stop->poll();
      if (forked_away(*p)) return run_here(n, body, stop, done.data());
      lock.lock();
      if (p->busy == 0) break;
    }
    p->idle.wait_for(lock, POLL_INTERVAL);
  }
  return stop == nullptr || !stop->stopped();
}

}  // namespace velmor::strategy_ci
