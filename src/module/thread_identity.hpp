#pragma once
// Identity of the calling thread for binding a Session to its creator.
// Operating-system thread ids are reused once a thread ends, so a session
// created on a finished thread could pass as owned by a later one; a
// process-wide counter never hands out the same value twice.
#include <cstdint>

namespace velmor::module {

using ThreadIdentity = std::uint64_t;

// The calling thread's identity: assigned on its first call, the same for
// the rest of the thread's life, never given to another thread.
ThreadIdentity current_thread_identity() noexcept;

}  // namespace velmor::module
