#include "strategy_ci/worker_pool.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace velmor::strategy_ci {
namespace worker_pool_test {

// Every index of [0, n) is handed out exactly once.
bool covers_once(std::size_t n) {
  auto seen = std::make_unique<std::atomic<int>[]>(n + 1);
  const std::size_t lanes = pool_lanes();
  std::atomic<bool> lanes_ok = true;
  for_each_chunk(n, [&](std::size_t begin, std::size_t end, std::size_t lane) {
    if (lane >= lanes) lanes_ok = false;
    for (std::size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
  });
  if (!lanes_ok) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (seen[i].load() != 1) return false;
  return true;
}

TEST(WorkerPool, EveryItemOnce) {
  for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 64u, 1000u}) EXPECT_TRUE(covers_once(n)) << n;
}

TEST(WorkerPool, SingleItemRunsOnTheCallingThread) {
  std::thread::id ran;
  for_each_chunk(1, [&](std::size_t, std::size_t, std::size_t) { ran = std::this_thread::get_id(); });
  EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(WorkerPool, ForkedChildRunsWithoutThePool) {
  ASSERT_TRUE(covers_once(256));  // the pool exists in this process now
  EXPECT_TRUE(pool_usable());
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    alarm(60);  // a hang ends the child with SIGALRM
    std::thread::id ran;
    bool same_thread = true;
    for_each_chunk(64, [&](std::size_t, std::size_t, std::size_t) {
      if (ran == std::thread::id()) ran = std::this_thread::get_id();
      same_thread = same_thread && ran == std::this_thread::get_id();
    });
    _exit(!pool_usable() && same_thread && covers_once(100) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(covers_once(256));  // and the parent's pool still works
}

// Only the calling thread asks the stop check; once it says stop no new
// item starts, and the pool is fine for the next call.
TEST(WorkerPool, StopCheckAskedOnTheCallingThreadOnly) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> polls = 0;
  std::atomic<bool> foreign_poll = false;
  StopCheck stop([&] {
    if (std::this_thread::get_id() != caller) foreign_poll = true;
    return ++polls >= 3;
  });
  std::atomic<int> ran = 0;
  const bool finished = for_each_chunk(
      1000,
      [&](std::size_t, std::size_t, std::size_t) {
        ran.fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      },
      &stop);
  EXPECT_FALSE(finished);
  EXPECT_TRUE(stop.stopped());
  EXPECT_FALSE(foreign_poll.load());
  EXPECT_LT(ran.load(), 1000);
  EXPECT_TRUE(covers_once(500));

  StopCheck never([] { return false; });
  std::atomic<int> all = 0;
  EXPECT_TRUE(for_each_chunk(300, [&](std::size_t, std::size_t, std::size_t) { all.fetch_add(1); }, &never));
  EXPECT_EQ(all.load(), 300);
}

// A stop asked for while the calling thread waits for a worker's long item
// is seen by that item's own polling, and the call returns soon after.
TEST(WorkerPool, StopReachesItemsOnWorkers) {
  if (pool_lanes() < 2) GTEST_SKIP() << "one processor: no worker threads";
  const auto start = std::chrono::steady_clock::now();
  StopCheck stop([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(100); });
  const bool finished = for_each_chunk(
      2,
      [&](std::size_t, std::size_t, std::size_t) {
        // Each item would take a minute unless stopped.
        while (!stop.poll() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      &stop);
  EXPECT_FALSE(finished);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// Waits up to a minute for the child; a child still running then is killed
// and counts as hung.
::testing::AssertionResult child_exits_zero(pid_t child) {
  int status = 0;
  for (int waited = 0; waited < 6000; ++waited) {
    const pid_t got = waitpid(child, &status, WNOHANG);
    if (got == child) {
      if (!WIFEXITED(status)) return ::testing::AssertionFailure() << "child ended by signal " << WTERMSIG(status);
      if (WEXITSTATUS(status) != 0) return ::testing::AssertionFailure() << "child exit " << WEXITSTATUS(status);
      return ::testing::AssertionSuccess();
    }
    if (got == -1) return ::testing::AssertionFailure() << "waitpid failed";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  return ::testing::AssertionFailure() << "child hung";
}

// A call whose stop check forks (as a signal handler it runs may) once
// `fork_now` says so; each item sleeps `item_ms(i)`. The child checks that
// its call finished with every item run, then exits.
void fork_during_a_call(std::size_t n, const std::function<int(std::size_t)>& item_ms,
                        const std::function<bool()>& fork_now) {
  auto ran = std::make_unique<std::atomic<int>[]>(n);
  pid_t child = -1;
  StopCheck stop([&] {
    if (child == -1 && fork_now()) {
      child = fork();
      if (child == 0) alarm(60);  // a hang ends the child with SIGALRM
    }
    return false;
  });
  const bool finished = for_each_chunk(
      n,
      [&](std::size_t begin, std::size_t, std::size_t) {
        ran[begin].fetch_add(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(item_ms(begin)));
      },
      &stop);
  if (child == 0) {
    bool all = finished;
    for (std::size_t i = 0; i < n; ++i) all = all && ran[i].load() >= 1;
    _exit(all && !pool_usable() ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(child_exits_zero(child));
  EXPECT_TRUE(covers_once(256));  // the parent's pool still works
}

// Forked between the calling thread's items while workers run theirs: the
// child runs the items left, those the workers were in included.
TEST(WorkerPool, ChildForkedBetweenItemsFinishesTheCallAlone) {
  if (pool_lanes() < 2) GTEST_SKIP() << "one processor: no worker threads";
  int polls = 0;
  fork_during_a_call(
      64, [](std::size_t) { return 3; }, [&] { return ++polls == 4; });
}

// Forked while the calling thread waits for a worker's long item.
TEST(WorkerPool, ChildForkedWhileWaitingForWorkersFinishesTheCallAlone) {
  if (pool_lanes() < 2) GTEST_SKIP() << "one processor: no worker threads";
  const auto start = std::chrono::steady_clock::now();
  fork_during_a_call(
      2, [](std::size_t i) { return i == 0 ? 300 : 1500; },
      [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(600); });
}

}  // namespace
}  // namespace velmor::strategy_ci
