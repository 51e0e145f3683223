#pragma once
// The process-wide worker pool of suite runs: created on first use, one
// worker slot per available processor.
//
//   for_each_chunk(n, [&](std::size_t begin, std::size_t end) { ... });
//
// The range [0, n) is split by recursive halving down to single items, so
// idle workers take over halves of the remaining work. The call returns when
// every chunk is done. A range of fewer than two items, and every call in a
// process forked after the pool was created (its worker threads did not
// survive the fork), runs on the calling thread.
#include <cstddef>
#include <functional>

namespace velmor::strategy_ci {

using ChunkBody = std::function<void(std::size_t begin, std::size_t end)>;

// The body must not throw.
void for_each_chunk(std::size_t n, const ChunkBody& body);

// Whether a call of for_each_chunk in this process would use the pool.
bool pool_usable();

}  // namespace velmor::strategy_ci
