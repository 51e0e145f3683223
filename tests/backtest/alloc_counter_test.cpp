// The counting global operator new for the whole backtest test program (a
// replacement must be defined once per program), and a check that it counts.
#include "alloc_counter.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace alloc_counter_test {
thread_local std::size_t g_allocations = 0;
}  // namespace alloc_counter_test

void* operator new(std::size_t n) {
  ++alloc_counter_test::g_allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace velmor::backtest::testing {

std::size_t allocations() noexcept { return ::alloc_counter_test::g_allocations; }

namespace alloc_counter_test {

TEST(AllocCounter, CountsEveryAllocationOnThisThread) {
  const std::size_t before = allocations();
  auto one = std::make_unique<int>(1);
  std::vector<double> many(3);
  EXPECT_EQ(allocations(), before + 2);
  many.clear();  // keeps its storage
  EXPECT_EQ(allocations(), before + 2);
}

}  // namespace
}  // namespace velmor::backtest::testing
