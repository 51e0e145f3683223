/*
 * A thread-local pointer names the current run's hook; each ScopedStopHook swaps its hook in and
 * restores the displaced one, so scopes must nest.
 */
#include "core/stop_hook.hpp"

namespace velmor::core {
namespace {

thread_local StopHook* t_run_hook = nullptr;

}  // namespace

ScopedStopHook::ScopedStopHook(StopHook& hook) noexcept : outer_(t_run_hook) { t_run_hook = &hook; }

ScopedStopHook::~ScopedStopHook() { t_run_hook = outer_; }

bool stop_point(std::uint64_t units) {
  StopHook* hook = t_run_hook;
  return hook != nullptr && hook->charge(units);
}

}  // namespace velmor::core
