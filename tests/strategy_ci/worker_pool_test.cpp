#include "strategy_ci/worker_pool.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace velmor::strategy_ci {
namespace {

// Every index of [0, n) is handed out exactly once.
bool covers_once(std::size_t n) {
  auto seen = std::make_unique<std::atomic<int>[]>(n + 1);
  for_each_chunk(n, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) seen[i].fetch_add(1);
  });
  for (std::size_t i = 0; i < n; ++i)
    if (seen[i].load() != 1) return false;
  return true;
}

TEST(WorkerPool, EveryItemOnce) {
  for (std::size_t n : {0u, 1u, 2u, 3u, 7u, 64u, 1000u}) EXPECT_TRUE(covers_once(n)) << n;
}

TEST(WorkerPool, SingleItemRunsOnTheCallingThread) {
  std::thread::id ran;
  for_each_chunk(1, [&](std::size_t, std::size_t) { ran = std::this_thread::get_id(); });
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
    for_each_chunk(64, [&](std::size_t, std::size_t) {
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

}  // namespace
}  // namespace velmor::strategy_ci
