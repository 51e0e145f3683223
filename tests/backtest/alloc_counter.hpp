#pragma once
// A count of the heap allocations made on the calling thread, kept by the
// test program's replacement global operator new (alloc_counter_test.cpp).
//
//   const std::size_t before = testing::allocations();
//   ... code that must not allocate ...
//   EXPECT_EQ(testing::allocations(), before);
#include <cstddef>

namespace velmor::backtest::testing {

std::size_t allocations() noexcept;

}  // namespace velmor::backtest::testing
