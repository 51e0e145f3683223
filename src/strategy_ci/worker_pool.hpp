#pragma once
// The process-wide worker pool of suite runs: created on first use, one
// lane per available processor (the calling thread's lane and a worker
// thread for each of the others).
//
//   for_each_chunk(n, [&](std::size_t begin, std::size_t end, std::size_t lane) { ... }, &stop);
//
// The calling thread starts with the whole range [0, n) and works it from
// the front; an idle worker takes over the back half of the busiest lane's
// remaining range, so work spreads by recursive halving. The call returns
// when every item is done. Items run one at a time; `lane` (below
// pool_lanes()) names the thread running it, for per-thread buffers.
//
// Threads that cannot be started are done without: the pool works with as
// many as it could start (none at all means the calling thread does
// everything), and tries again for the missing ones on a later call. A
// range of fewer than two items, a call made while another call is using
// the pool, and every call in a process forked after the pool was created
// (its worker threads did not survive the fork) run on the calling thread.
// So does the rest of a call in a process forked while it ran (from a
// signal handler that the stop check ran): the items that had not finished,
// those the workers were running included.
#include <cstddef>
#include <functional>

#include "strategy_ci/stop_check.hpp"

namespace velmor::strategy_ci {

using ChunkBody = std::function<void(std::size_t begin, std::size_t end, std::size_t lane)>;

// The body must not throw. With a stop check, the calling thread polls it
// between items and while it waits; once it says stop no further item
// starts, the items running finish, and the call returns false.
bool for_each_chunk(std::size_t n, const ChunkBody& body, StopCheck* stop = nullptr);

// The number of lanes a call can use in this process (creating the pool);
// fixed once the pool exists, 1 where a call runs on the calling thread.
std::size_t pool_lanes();

// Whether a call of for_each_chunk in this process would use the pool.
bool pool_usable();

}  // namespace velmor::strategy_ci
